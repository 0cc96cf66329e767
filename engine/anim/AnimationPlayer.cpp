/*
 * Joins and leaves the animation step as the player is enabled, disabled or destroyed, and sends
 * clip events to handlers that may destroy it meanwhile.
 */
#include "engine/anim/AnimationPlayer.hpp"

#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/IClipEventReceiver.hpp"
#include "engine/core/GameObject.hpp"

namespace mf {

AnimationPlayer::~AnimationPlayer() { AnimationSystem::Get().Unregister(this); }

void AnimationPlayer::OnEnable() { AnimationSystem::Get().Register(this); }

void AnimationPlayer::OnDisable() { AnimationSystem::Get().Unregister(this); }

void AnimationPlayer::Wake() {
  if (_resting) AnimationSystem::Get().Wake(this);
}

void AnimationPlayer::Dispatch(const std::vector<const ClipEvent*>& events, unsigned generation) {
  std::shared_ptr<Life> life = LifeToken();  // a handler may destroy us outright
  for (const ClipEvent* e : events) {
    // Tested between events only: if a receiver starts another clip, the current event still
    // reaches everyone and the following ones are dropped.
    if (!life->Alive || generation != _generation) return;
    for (auto* receiver : Owner().GetComponents<IClipEventReceiver>()) {
      receiver->OnClipEvent(e->Method);
      if (!life->Alive) return;
    }
    EventFired.Raise(e->Method);
  }
}

}  // namespace mf
