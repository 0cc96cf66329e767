#pragma once
#include <cstdint>

namespace mf {

// What a level goal counts; each type has its own target and amount fields in LevelGoal.
enum class GoalType : int32_t {
  Evolution = 0,
  IceDestruction = 1,
  UniqueCoinDestruction = 2,
  LockDestruction = 3,
  BarrelDestruction = 4,
};

}  // namespace mf
