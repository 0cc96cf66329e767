#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/anim/AnimationClip.hpp"

namespace mf {

// Base of ClipPlayer and Animator: stepped by AnimationSystem while active and enabled,
// and the place where clip events leave the player. Each event goes first to every
// IClipEventReceiver on this object, then to the subscribers of EventFired (for listeners
// on other objects).
class AnimationPlayer : public Component {
public:
  ~AnimationPlayer() override;

  Event<const std::string&> EventFired;

  // Called by AnimationSystem once per frame with the game-time delta.
  virtual void Advance(float delta) = 0;
  // Whether the next Advance may still change the pose or send events.
  virtual bool Moving() const { return true; }
  // Idle decoration (a hint while nobody plays): the main loop may draw it at a lower rate.
  // Cleared by every Play.
  virtual bool Ambient() const { return _ambient; }
  void SetAmbient(bool ambient) { _ambient = ambient; }

protected:
  // Each time it becomes active and enabled: joins the animation step. Overrides must call it.
  void OnEnable() override;
  // Each time it stops being active and enabled: leaves the animation step. Overrides must call it.
  void OnDisable() override;

  // Sends the events in order; stops early when the player is destroyed or when a handler
  // changed what plays (`generation` no longer equals _generation).
  void Dispatch(const std::vector<const ClipEvent*>& events, unsigned generation);
  // Bumped by every Play: events of a replaced clip are no longer sent.
  unsigned _generation = 0;
  bool _ambient = false;

  // Something may have set it moving again (a clip played, a trigger set): a resting player
  // rejoins the animation step. Every such change must call it.
  void Wake();

private:
  friend class AnimationSystem;
  uint64_t _sequence = 0;
  bool _registered = false;
  bool _resting = false;
};

}  // namespace mf
