#pragma once
#include <cstdint>

namespace mf {

// Kind of coin. Stored as 32-bit values; content files name them ("Mergeable").
enum class CoinType : int32_t {
  Mergeable = 0,  // shows its number, merges, evolves, can be tapped
  Breakable = 1,  // unique coin with health, damaged by evolutions next to it
  Escapable = 2,  // unique coin that leaves the field at the lowest reachable row
};

}  // namespace mf
