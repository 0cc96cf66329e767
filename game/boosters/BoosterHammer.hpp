#pragma once
#include <functional>
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "engine/tween/Sequence.hpp"

namespace mf {

// The hammer of the play scene: it flies to a slot, strikes, and flies back.
class BoosterHammer : public Component {
public:
  static BoosterHammer& Create(GameObject& parent, glm::vec3 initPosition);

  Sequence MoveToPosition(glm::vec3 targetPosition, bool to);
  Sequence MoveToInitPosition() { return MoveToPosition(_initPosition, false); }
  // Strikes; the action runs once at the impact.
  void PerformHit(std::function<void()> onHitAction);
  float HitDuration() const;

private:
  glm::vec3 _initPosition{0.f};
  std::function<void()> _onHitAction;
};

}  // namespace mf
