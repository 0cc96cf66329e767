#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Sequence.hpp"

namespace mf {

class Animator;
class AnimatorController;
class GameObject;
class HammerAnimationEventsCaptor;

// The hammer booster's object: a hammer built in code that flies to a slot, strikes and
// flies back. The strike clip "BoosterHammer@Hit" marks its impact frame with a clip
// event; at that moment the action handed to PerformHit runs once, the impact sound plays
// and the impact effect bursts at the hammer's head.
class BoosterHammer : public Component {
public:
  static constexpr const char* TemplateName = "BoosterHammer";
  static constexpr const char* HitClip = "BoosterHammer@Hit";
  static constexpr const char* HitTrigger = "hit";

  // A hammer resting at `initPosition` (world), under `parent`.
  static BoosterHammer& Create(GameObject& parent, glm::vec3 initPosition);
  // Registers the template (the model, the animator and its clips) under TemplateName.
  static void RegisterTemplate();
  // The strike's animator controller, shared by every hammer.
  static std::shared_ptr<const AnimatorController> Controller();

  // A flight to `target` (world; the point the head strikes), over the move-to duration
  // when `to`, the move-back duration otherwise, with the hammer's easing.
  Sequence MoveToPosition(glm::vec3 target, bool to);
  // The flight back to the resting place.
  Sequence MoveToInitPosition();
  // Starts the strike; `onHitAction` runs at its impact frame (once, then it is cleared).
  void PerformHit(std::function<void()> onHitAction);
  // The strike clip's length.
  float HitDuration() const;
  glm::vec3 InitPosition() const { return _initPosition; }
  // Raised at each impact, after the action.
  Event<> HitLanded;

  void SetParts(HammerAnimationEventsCaptor* captor, Animator* animator, GameObject* hitVfxLocation);

protected:
  // When created: takes its world position as the resting place and listens to the captor.
  void Awake() override;
  // Stops the flight; the subscription ends with the component.
  void OnDestroy() override;

private:
  void Listen();
  void OnHit();

  ObjectRef<HammerAnimationEventsCaptor> _eventsCaptor;
  ObjectRef<Animator> _animator;
  ObjectRef<GameObject> _hitVfxLocation;
  std::function<void()> _onHitAction;
  glm::vec3 _initPosition{0.f};
  Sequence _move;
  Subscription _hitSubscription;
};

}  // namespace mf
