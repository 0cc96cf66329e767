#pragma once
#include <map>

#include "engine/audio/AudioBackend.hpp"

namespace mf {

// Plays nothing but keeps time like a device: a voice ends when the real time stepped since
// its start reaches the clip's length. Headless runs and tests use it; tests read the voices.
class NullAudioBackend : public AudioBackend {
public:
  struct Voice {
    AudioClipPtr Clip;
    bool Loop = false;
    float Gain = 0;
    double Position = 0;  // seconds into the current pass
  };

  const char* Name() const override { return "null"; }
  bool Start(VoiceId voice, const AudioClipPtr& clip, bool loop, float gain) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void Stop(VoiceId voice) override { _voices.erase(voice); }
  void StopAll() override { _voices.clear(); }
  void Step(double realDelta, std::vector<VoiceId>& finished) override;

  const Voice* Find(VoiceId voice) const;
  const std::map<VoiceId, Voice>& Voices() const { return _voices; }

private:
  std::map<VoiceId, Voice> _voices;
};

}  // namespace mf
