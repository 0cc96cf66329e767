#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/AnimationPlayer.hpp"
#include "engine/anim/ClipPlayback.hpp"

namespace mf {

// Plays named clips on its object, one at a time: Play replaces the clip playing. Events of
// the clip call named methods (see IClipEventReceiver and AnimationPlayer::EventFired) in
// the animation step after LateUpdate. A clip that does not loop holds its last pose.
class ClipPlayer : public AnimationPlayer {
public:
  // A clip of the same name is replaced.
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  void AddClip(AnimationClip clip);
  void AddClips(const std::vector<std::shared_ptr<const AnimationClip>>& clips);
  const AnimationClip* FindClip(std::string_view name) const;
  const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }
  // Seconds; 0 when there is no clip of that name.
  float ClipLength(std::string_view name) const;

  // Starts the clip from its beginning (also when it is already playing). Returns false and
  // changes nothing when there is no clip of that name.
  bool Play(std::string_view name);
  // Holds the current pose; no more events.
  void Stop();
  bool IsPlaying() const { return _playback.Running(); }
  bool IsPlaying(std::string_view name) const;
  // Name of the clip last played ("" before the first Play or after Stop).
  const std::string& CurrentClip() const;
  float Time() const { return _playback.Time(); }

  void Advance(float delta) override;
  bool Moving() const override;

private:
  std::vector<std::shared_ptr<const AnimationClip>> _clips;
  ClipPlayback _playback;
};

}  // namespace mf
