#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Animator;

// The animated barrel on a slot: "die" starts its dying animation.
class BarrelObstacle : public Component {
public:
  static constexpr const char* DieTrigger = "die";
  static constexpr const char* PrepareToDieClip = "BarrelObstaclePrepareToDie";

  void Destroy();
  // Length of the dying clip; 0 when the controller has none.
  float DestroyLength() const;

protected:
  // When created: finds the animation controller on the same object. Must not play it.
  void Awake() override;

private:
  Animator* Controller() const;
  ObjectRef<Animator> _animator;
};

}  // namespace mf
