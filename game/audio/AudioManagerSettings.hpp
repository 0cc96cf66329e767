#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/audio/AudioMixerSnapshotType.hpp"

namespace mf {

// One row of the limit table: the most voices of the clip of that name counted at once.
struct AudioClipLimit {
  std::string AudioClip;
  int32_t Limit = 0;
};

// The mixer snapshot (by name) that a state of the mix moves to.
struct SnapshotByType {
  AudioMixerSnapshotType Type = AudioMixerSnapshotType::None;
  std::string Snapshot;
};

// The sound service's design-time data, read from audio/Audio Manager.json.
struct AudioManagerSettings {
  std::string Mixer = "audio/Mixer.json";  // the mixer layout, relative to the content root
  std::vector<AudioClipLimit> AudioClipLimits;
  int32_t DefaultSoundsLimit = 4;
  std::vector<SnapshotByType> Snapshots;
  float SnapshotTransitionDuration = 0.5f;

  // Reads the file; a missing or bad file prints one warning line naming it and the fault,
  // and gives these defaults (the game then plays with the default limit).
  static AudioManagerSettings Load(const std::string& resourcePath = "audio/Audio Manager");
  // The same, throwing ContentError at the first fault (the content check).
  static AudioManagerSettings Read(const nlohmann::json& json, const std::string& file);
};

}  // namespace mf
