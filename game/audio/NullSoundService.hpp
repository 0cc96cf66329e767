#pragma once
#include "game/audio/SoundService.hpp"

namespace mf {

// The service that answers while none is connected: it plays nothing. Unless it is silent on
// purpose, the first play says so in one log line.
class NullSoundService : public SoundService {
public:
  explicit NullSoundService(bool quiet) : _quiet(quiet) {}

  void Play(const Component& owner, const SoundProfile* profile) override;
  void Play(const Component& owner, const AudioClipPtr& clip, const std::shared_ptr<AudioMixerGroup>& group,
            bool loop) override;
  void StopLoop(std::string_view) override {}
  void SetState(AudioMixerSnapshotType) override {}

  // Lets the next play say it again (tests).
  void ResetNotice() { _told = false; }

private:
  void TellOnce();
  bool _quiet;
  bool _told = false;
};

}  // namespace mf
