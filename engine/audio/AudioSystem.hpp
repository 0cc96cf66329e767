#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace mf {

class AudioMixer;
class AudioSource;

// The program's voices, its mixers and the backend they sound through. Main thread only.
// Until a device is opened the null backend serves, so headless runs and tests need no set-up.
class AudioSystem {
public:
  static AudioSystem& Get();

  // Registers the main-loop hooks: at start-up the device opens (the null backend when the
  // loop is headless), each frame ends with Step(real delta), at shutdown the device closes.
  static void Install();

  // Opens the sound device through SDL2_mixer. When none opens, prints one line and keeps
  // the null backend; returns whether a device is in use.
  bool OpenDevice();
  void UseNullBackend();
  // Stops every voice and hands them to `backend` (tests install their own).
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() const { return *_backend; }
  bool HasDevice() const { return _hasDevice; }
  // Stops every voice and closes the device; the null backend serves afterwards.
  void Close() { UseNullBackend(); }

  // Once per frame on the main thread: advances mixer transitions, collects finished voices,
  // then brings every source's voices to its current gain.
  void Step(double realDelta);

  // [SECTION] Voices (sources use these; game code plays through AudioSource)
  // 0 when nothing sounds: a silent clip, or no free voice.
  VoiceId StartVoice(const AudioClipPtr& clip, bool loop, float gain);
  void SetVoiceGain(VoiceId voice, float gain);
  void SetVoiceLoop(VoiceId voice, bool loop);
  void StopVoice(VoiceId voice);
  bool IsVoicePlaying(VoiceId voice) const { return voice != 0 && _voices.count(voice) != 0; }

  // [SECTION] Music (the music player uses these): one song streamed from its file at a gain
  // the caller works out itself, as the song is in no mixer group.
  bool StartMusic(const std::string& path, float gain) { return _backend->StartMusic(path, gain); }
  void SetMusicGain(float gain) { _backend->SetMusicGain(gain); }
  void StopMusic() { _backend->StopMusic(); }
  size_t VoiceCount() const { return _voices.size(); }

private:
  friend class AudioMixer;
  friend class AudioSource;
  AudioSystem();
  void Register(AudioMixer* mixer) { _mixers.push_back(mixer); }
  void Unregister(AudioMixer* mixer);
  void Register(AudioSource* source) { _sources.push_back(source); }
  void Unregister(AudioSource* source);

  struct Voice {
    AudioClipPtr Clip;
    float Gain = 0;
  };
  std::unique_ptr<AudioBackend> _backend;
  bool _hasDevice = false;
  std::unordered_map<VoiceId, Voice> _voices;
  VoiceId _nextVoice = 1;
  std::vector<AudioMixer*> _mixers;
  std::vector<AudioSource*> _sources;
  std::vector<VoiceId> _finished;
};

}  // namespace mf
