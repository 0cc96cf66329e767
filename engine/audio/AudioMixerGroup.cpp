/*
 * Turns a group's volume in decibels into linear gain, alone or multiplied up its chain of
 * parents.
 */
#include "engine/audio/AudioMixerGroup.hpp"

#include "engine/audio/AudioMixer.hpp"

namespace mf {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent, float volumeDb)
    : _name(std::move(name)), _parent(std::move(parent)), _snapshotDb(volumeDb), _fromDb(volumeDb), _toDb(volumeDb) {}

float AudioMixerGroup::Gain() const { return AudioMixer::DecibelsToGain(VolumeDb()); }

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.f;
  // The root has no parent, which ends the walk. Two groups at -6.02 dB give about 0.5 * 0.5 =
  // 0.25.
  for (const AudioMixerGroup* g = this; g; g = g->_parent.get()) gain *= g->Gain();
  return gain;
}

}  // namespace mf
