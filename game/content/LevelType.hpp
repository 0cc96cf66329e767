#pragma once
#include <cstdint>

namespace mf {

// Kind of level; None when the designers set none.
enum class LevelType : int32_t {
  None = 0,
  Tutorial = 1,
  Common = 2,
  Bonus = 3,
  Boss = 4,
};

}  // namespace mf
