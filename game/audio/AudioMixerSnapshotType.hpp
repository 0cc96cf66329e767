#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace mf {

// States of the mix. The values are bits of the sound service's current state: Menu is set
// while the settings window is open and cleared again by Resume.
enum class AudioMixerSnapshotType : uint8_t { None = 0, Default = 1, Menu = 2, Resume = 4 };

constexpr std::string_view AudioMixerSnapshotTypeName(AudioMixerSnapshotType type) {
  switch (type) {
    case AudioMixerSnapshotType::None: return "None";
    case AudioMixerSnapshotType::Default: return "Default";
    case AudioMixerSnapshotType::Menu: return "Menu";
    case AudioMixerSnapshotType::Resume: return "Resume";
  }
  return "?";
}

inline std::optional<AudioMixerSnapshotType> AudioMixerSnapshotTypeFromName(std::string_view name) {
  for (auto type : {AudioMixerSnapshotType::None, AudioMixerSnapshotType::Default, AudioMixerSnapshotType::Menu,
                    AudioMixerSnapshotType::Resume})
    if (AudioMixerSnapshotTypeName(type) == name) return type;
  return std::nullopt;
}

}  // namespace mf
