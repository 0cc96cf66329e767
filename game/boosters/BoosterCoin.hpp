#pragma once
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class AnimationClip;
class ClipPlayer;
class CoinBoosterAnimationEventsCaptor;
class GameObject;

// The coin booster's big golden coin, built in code. Its drop clip plays from creation:
// it falls spinning onto the stack, strikes (the impact frame raises the captor's event
// and bursts the impact effect) and sinks into the stack. Whoever spawned it destroys it
// after AnimationDuration().
class BoosterCoin : public Component {
public:
  static constexpr const char* TemplateName = "BoosterCoin";
  static constexpr const char* DropClip = "BoosterCoin@Drop";

  // A coin whose drop lands at `position` (world: the stack's next coin place), under
  // `parent`.
  static BoosterCoin& Create(GameObject& parent, glm::vec3 position);
  static void RegisterTemplate();
  static std::shared_ptr<const AnimationClip> Clip();
  // The time from the drop's start to its impact frame.
  static float ImpactTime();

  // The length of the drop clip.
  float AnimationDuration() const;
  // Raised at the impact, after the effect.
  Event<> HitLanded;

  void SetParts(CoinBoosterAnimationEventsCaptor* captor, ClipPlayer* animation, GameObject* hitVfxLocation);

protected:
  // When created: listens to the captor and starts the drop.
  void Awake() override;
  // The subscription ends with the component.
  void OnDestroy() override;

private:
  void Listen();
  void OnCoinHit();

  ObjectRef<CoinBoosterAnimationEventsCaptor> _eventsCaptor;
  ObjectRef<ClipPlayer> _animation;
  ObjectRef<GameObject> _hitVfxLocation;
  Subscription _hitSubscription;
  bool _started = false;
};

}  // namespace mf
