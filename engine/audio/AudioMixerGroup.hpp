#pragma once
#include <memory>
#include <optional>
#include <string>

namespace mf {

// One bus of a mixer. Its own volume (decibels) comes from the mixer's snapshots, unless an
// exposed parameter pins it; what reaches the speakers is the product of the linear gains
// from this group up to the mixer's root.
class AudioMixerGroup {
public:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent, float volumeDb);

  const std::string& Name() const { return _name; }
  // Null for the root ("Master").
  const std::shared_ptr<AudioMixerGroup>& Parent() const { return _parent; }

  // The volume in effect: a pinned parameter value, else the snapshot-driven one.
  float VolumeDb() const { return _pinnedDb ? *_pinnedDb : _snapshotDb; }
  // Linear gain of this group alone.
  float Gain() const;
  // Product of the gains from this group up to the root.
  float EffectiveGain() const;

private:
  friend class AudioMixer;
  std::string _name;
  std::shared_ptr<AudioMixerGroup> _parent;
  float _snapshotDb;
  std::optional<float> _pinnedDb;
  // Transition bookkeeping, driven by the mixer.
  float _fromDb = 0;
  float _toDb = 0;
};

}  // namespace mf
