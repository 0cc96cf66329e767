#pragma once
#include <cstdint>

namespace mf {

// Why a level starts. Only the Common bit changes behaviour: the camera is placed at the
// new level's start mark.
enum class LevelStartSource : int32_t {
  None = 0,
  Common = 2,   // a normal start, after a transition
  Force = 4,    // a jump to a chosen index (cheats)
  Restart = 8,  // the same level again
};

constexpr LevelStartSource operator|(LevelStartSource a, LevelStartSource b) {
  return static_cast<LevelStartSource>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(LevelStartSource value, LevelStartSource flag) {
  return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) != 0;
}

}  // namespace mf
