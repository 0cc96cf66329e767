#pragma once
#include <cstdint>

namespace mf {

// The three boosters; element n - 1 of BoostersCollection describes Booster_n.
enum class BoosterType : int32_t {
  None = 0,
  Booster_1 = 1,  // hammer
  Booster_2 = 2,  // coin
  Booster_3 = 3,  // merge-all
};

}  // namespace mf
