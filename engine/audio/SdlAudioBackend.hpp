#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace mf {

// Voices on SDL2_mixer channels, one channel per voice, gains as channel volumes. SDL2_mixer
// reports a finished channel on its audio thread: the callback only sets an atomic flag, and
// Step turns flags into finished voices on the main thread. Only one can be open at a time.
class SdlAudioBackend : public AudioBackend {
public:
  struct DeviceFormat {
    int Frequency = 0;
    uint16_t Format = 0;  // SDL_AudioFormat
    int Channels = 0;
  };

  // Opens the default output device (SDL_AUDIODRIVER picks the driver); null with `error`
  // set when there is none.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  const char* Name() const override { return _name.c_str(); }
  bool Start(VoiceId voice, const AudioClipPtr& clip, bool loop, float gain) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  void Step(double realDelta, std::vector<VoiceId>& finished) override;

  bool StartMusic(const std::string& path, float gain) override;
  void SetMusicGain(float gain) override;
  void StopMusic() override;

  const DeviceFormat& Format() const { return _format; }

private:
  struct Channel {
    VoiceId Voice = 0;  // 0: free
    AudioClipPtr Clip;  // keeps the clip (and its chunk) alive while it sounds
    Mix_Chunk* Chunk = nullptr;
    bool Loop = false;
    bool Expiring = false;  // looping switched off: halts at the end of the pass
    uint32_t StartTicks = 0;
  };
  struct Cached {
    std::weak_ptr<const AudioClip> Clip;
    Mix_Chunk* Chunk = nullptr;
  };

  SdlAudioBackend() = default;
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  int FreeChannel();
  void Release(int channel);
  uint32_t PassMilliseconds(const Channel& c) const;

  std::string _name;
  DeviceFormat _format;
  std::vector<Channel> _channels;
  std::unordered_map<VoiceId, int> _voiceChannel;
  std::unordered_map<const AudioClip*, Cached> _chunks;
  bool _warnedFull = false;
  Mix_Music* _music = nullptr;
};

}  // namespace mf
