/*
 * Turns raw 64-bit engine output into an int from a half-open range or a float from 0 to 1, both
 * ends included.
 */
#include "game/rules/SeededRandom.hpp"

#include <limits>

namespace mf {

int SeededRandom::RandomInt(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Draws from the largest multiple of span upwards are repeated, so no remainder is favoured.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t bits;
  do bits = _engine();
  while (bits >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(bits % span));
}

float SeededRandom::Value() {
  constexpr uint64_t kMax = (1u << 24) - 1;
  return static_cast<float>(_engine() >> 40) / static_cast<float>(kMax);
}

}  // namespace mf
