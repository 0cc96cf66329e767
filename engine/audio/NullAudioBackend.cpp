/*
 * Advances voices only by the real time given to Step, which erases those that end and reports
 * their ids, while music is just a remembered path and gain that no clock ends.
 */
#include "engine/audio/NullAudioBackend.hpp"

#include <algorithm>
#include <cmath>

namespace mf {

bool NullAudioBackend::Start(VoiceId voice, const AudioClipPtr& clip, bool loop, float gain) {
  _voices[voice] = Voice{clip, loop, gain, 0};
  return true;
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
  if (auto it = _voices.find(voice); it != _voices.end()) it->second.Gain = gain;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (auto it = _voices.find(voice); it != _voices.end()) it->second.Loop = loop;
}

void NullAudioBackend::Step(double realDelta, std::vector<VoiceId>& finished) {
  for (auto it = _voices.begin(); it != _voices.end();) {
    Voice& v = it->second;
    double length = v.Clip ? v.Clip->Length() : 0.0;
    v.Position += std::max(0.0, realDelta);
    // Keeps the overshoot: a 2 s clip at 1.5 s stepped by 1 s goes on at 0.5 s.
    if (v.Loop && length > 0 && v.Position >= length) v.Position = std::fmod(v.Position, length);
    // A null clip has length 0, so without looping it ends on its first Step.
    if (!v.Loop && v.Position >= length) {
      finished.push_back(it->first);
      it = _voices.erase(it);
    } else {
      ++it;
    }
  }
}

bool NullAudioBackend::StartMusic(const std::string& path, float gain) {
  _musicPath = path;
  _musicGain = gain;
  return true;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

}  // namespace mf
