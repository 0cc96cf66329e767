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

  bool StartMusic(const std::string& path, float gain) override;
  void SetMusicGain(float gain) override { _musicGain = gain; }
  void StopMusic() override { _musicPath.clear(); }
  // The song that would sound ("" for none) and its gain.
  const std::string& MusicPath() const { return _musicPath; }
  float MusicGain() const { return _musicGain; }

  const Voice* Find(VoiceId voice) const;
  const std::map<VoiceId, Voice>& Voices() const { return _voices; }

private:
  std::map<VoiceId, Voice> _voices;
  std::string _musicPath;
  float _musicGain = 0;
};

}  // namespace mf
