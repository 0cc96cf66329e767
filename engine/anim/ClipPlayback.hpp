#pragma once
#include <memory>
#include <vector>

#include "engine/core/ObjectRef.hpp"
#include "engine/anim/AnimationClip.hpp"

namespace mf {

class GameObject;

// The playhead of one clip on one object hierarchy: time, the objects its tracks address
// (found when the clip starts) and which events a step passes. Used by ClipPlayer and
// Animator; game code does not need it.
class ClipPlayback {
public:
  // Starts `clip` on `root` at `time` seconds; an event at exactly that time fires on the
  // next Advance.
  void Start(std::shared_ptr<const AnimationClip> clip, GameObject& root, float time = 0);
  void Stop() { _clip.reset(); }

  // Moves the playhead, writes the tracks and appends the events passed, in time order, to
  // `events` (a looping clip may pass an event more than once).
  void Advance(float delta, std::vector<const ClipEvent*>& events);

  bool HasClip() const { return static_cast<bool>(_clip); }
  const std::shared_ptr<const AnimationClip>& Clip() const { return _clip; }
  // Running: has a clip that loops or has not reached its end.
  bool Running() const;
  // Seconds since the start, loops included.
  float Time() const { return _time; }
  // Time / length (1 for a clip of length 0 once stepped).
  float NormalizedTime() const;

private:
  void Sample(float clipTime) const;

  std::shared_ptr<const AnimationClip> _clip;
  std::vector<ObjectRef<GameObject>> _bindings;  // per track
  float _time = 0;
  bool _fresh = true;  // the next step includes its start time
};

}  // namespace mf
