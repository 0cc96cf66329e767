#pragma once
#include <map>
#include <memory>
#include <string>

namespace mf {

class AudioMixer;

// A named state of a mixer: a volume in decibels for each of its groups. A new snapshot
// starts with the groups' volumes at that moment; groups added later join every snapshot
// with their initial volume.
class AudioMixerSnapshot {
public:
  AudioMixerSnapshot(std::string name, std::weak_ptr<AudioMixer> mixer)
      : _name(std::move(name)), _mixer(std::move(mixer)) {}

  const std::string& Name() const { return _name; }
  // False when the mixer has no group of that name.
  bool SetVolume(const std::string& group, float db);
  // The snapshot's volume of `group`, or `fallback` when it holds none.
  float Volume(const std::string& group, float fallback = 0) const;
  const std::map<std::string, float>& Volumes() const { return _volumes; }
  // Moves its mixer to this snapshot over `seconds` of real time.
  void TransitionTo(float seconds) const;
  std::shared_ptr<AudioMixer> Mixer() const { return _mixer.lock(); }

private:
  friend class AudioMixer;
  std::string _name;
  std::weak_ptr<AudioMixer> _mixer;
  std::map<std::string, float> _volumes;
};

}  // namespace mf
