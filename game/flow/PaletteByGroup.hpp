#pragma once
#include <cstdint>
#include <memory>

#include "game/flow/PaletteHolder.hpp"

namespace mf {

// The palette of a group of levels: from level index StartFrom up to, not including, the
// next group's StartFrom (the last group ends before the number of regular levels).
struct PaletteByGroup {
  int32_t StartFrom = 0;
  std::shared_ptr<const PaletteHolder> Palette;
};

}  // namespace mf
