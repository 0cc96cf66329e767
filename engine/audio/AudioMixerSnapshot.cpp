/*
 * Stores clamped group volumes by name and passes a transition request on to the mixer.
 */
#include "engine/audio/AudioMixerSnapshot.hpp"

#include <algorithm>

#include "engine/audio/AudioMixer.hpp"

namespace mf {

bool AudioMixerSnapshot::SetVolume(const std::string& group, float db) {
  auto it = _volumes.find(group);
  // Only NaN differs from itself; clamp would let it through into the stored volume.
  if (it == _volumes.end() || db != db) return false;
  it->second = std::clamp(db, AudioMixer::SilentDb, AudioMixer::MaxDb);
  return true;
}

float AudioMixerSnapshot::Volume(const std::string& group, float fallback) const {
  auto it = _volumes.find(group);
  return it == _volumes.end() ? fallback : it->second;
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
  // Held weakly: once the mixer is gone this does nothing.
  if (auto mixer = _mixer.lock()) mixer->TransitionTo(*this, seconds);
}

}  // namespace mf
