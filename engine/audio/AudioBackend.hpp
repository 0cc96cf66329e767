#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace mf {

// Voices are numbered by the audio system; 0 is never a voice.
using VoiceId = uint32_t;

// Where voices sound: a device (SDL2_mixer) or nowhere (null). Every call comes from the
// main thread; a backend that runs an audio thread keeps it to itself.
class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // Starts `clip` from its beginning at linear `gain` (0..1). False when no voice is free.
  virtual bool Start(VoiceId voice, const AudioClipPtr& clip, bool loop, float gain) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  // Looping switched off mid-play ends the voice at the end of the pass it is in.
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void StopAll() = 0;
  // Once per frame: appends the voices that ended by themselves since the last call.
  virtual void Step(double realDelta, std::vector<VoiceId>& finished) = 0;

  // [SECTION] Music: one song at a time, decoded from its file as it plays (never held
  // whole in memory), outside the voices and their groups.
  // Starts the file from its beginning at `gain`, once; false when it cannot be played.
  virtual bool StartMusic(const std::string& path, float gain) {
    (void)path;
    (void)gain;
    return true;
  }
  virtual void SetMusicGain(float gain) { (void)gain; }
  virtual void StopMusic() {}
};

}  // namespace mf
