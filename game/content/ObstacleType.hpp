#pragma once
#include <cstdint>

namespace mf {

// Obstacle kinds the field counts. Ice, locks and barrels sit on slots; unique coins carry
// theirs in CoinData (Wood for breakable kinds, Crystal for escapable ones).
enum class ObstacleType : int32_t {
  Ice = 0,
  Lock = 1,
  Barrel = 2,
  Wood = 3,
  Crystal = 4,
};

}  // namespace mf
