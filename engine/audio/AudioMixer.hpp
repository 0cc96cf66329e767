#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioMixerSnapshot.hpp"

namespace mf {

// A tree of groups under a root "Master", named snapshots of their volumes reached over a
// transition time, and exposed parameters: names that set one group's volume in decibels
// ("masterVolume"). A parameter set by SetFloat pins its group's volume until ClearFloat;
// snapshot transitions move only the volumes that are not pinned. Main thread only.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
  struct Key {};

public:
  static constexpr float SilentDb = -80.f;  // and below: no sound at all
  static constexpr float MaxDb = 20.f;
  // 0 dB -> 1, -6.02 dB -> 0.5, -80 dB or less -> 0; above +20 dB counts as +20.
  static float DecibelsToGain(float db);
  // The inverse; gains at or below 10^-4 give -80 dB.
  static float GainToDecibels(float gain);

  // A mixer with its root group "Master" at 0 dB. It steps its transitions through
  // AudioSystem::Step while it lives.
  static std::shared_ptr<AudioMixer> Create(std::string name);
  // A mixer from a JSON layout (see docs/audio.md); null with `error` set ("file: /pointer:
  // what was expected") when the layout is wrong.
  static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& layout, const std::string& file,
                                              std::string& error);
  // Reads the layout file; a missing or bad file prints one warning line and gives a mixer
  // with only "Master" and an exposed "masterVolume" on it, so the game still plays.
  static std::shared_ptr<AudioMixer> Load(const std::string& path);
  // Content check of a layout file: throws a ContentError (naming the file as `name`) where
  // Load would warn and fall back.
  static void CheckFile(const std::string& path, const std::string& name);

  AudioMixer(Key, std::string name);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& Name() const { return _name; }

  // [SECTION] Groups
  const std::shared_ptr<AudioMixerGroup>& Master() const { return _groups.front(); }
  // Null when the name is taken or the parent belongs to another mixer.
  std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, const std::shared_ptr<AudioMixerGroup>& parent,
                                            float volumeDb = 0);
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
  const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return _groups; }

  // [SECTION] Snapshots
  // Null when the name is taken.
  std::shared_ptr<AudioMixerSnapshot> AddSnapshot(const std::string& name);
  std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view name) const;
  // Moves every unpinned group volume from where it is now to the snapshot's value, linearly
  // in decibels over `seconds` of real time (at once for 0 or less). A transition in progress
  // is replaced, starting from where it stood.
  void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
  bool IsTransitioning() const { return _transitioning; }
  // The snapshot of the last transition, "" before any.
  const std::string& TargetSnapshot() const { return _target; }
  // Advances the transition; AudioSystem::Step calls it once per frame.
  void Step(double realDelta);

  // [SECTION] Exposed parameters
  // False when the group does not exist or the name is taken.
  bool ExposeParameter(const std::string& name, const std::string& group);
  // Pins the parameter's group at `db` (clamped to -80..+20). False for an unknown name (one
  // warning line per name) or a value that is not a number.
  bool SetFloat(std::string_view name, float db);
  bool GetFloat(std::string_view name, float& db) const;
  // Hands the group back to the snapshots (it takes the value they drive at once).
  bool ClearFloat(std::string_view name);

private:
  friend class AudioMixerSnapshot;
  bool Owns(const AudioMixerGroup* group) const;

  std::string _name;
  std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
  std::vector<std::shared_ptr<AudioMixerSnapshot>> _snapshots;
  std::unordered_map<std::string, std::shared_ptr<AudioMixerGroup>> _parameters;
  std::set<std::string, std::less<>> _warnedParameters;
  std::string _target;
  double _elapsed = 0;
  double _duration = 0;
  bool _transitioning = false;
};

}  // namespace mf
