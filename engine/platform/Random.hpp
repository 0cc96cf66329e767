#pragma once
#include <cstdint>

namespace mf {

// The one uniform generator behind every draw of the game. Seeded by --seed (else from the
// clock). The mapping from raw bits to ranges is our own, so a seed gives the same draws
// with every standard library.
class Random {
public:
  static void Seed(uint64_t seed);
  static void SeedFromClock();
  static uint64_t CurrentSeed();

  // Uniform in [minInclusive, maxExclusive); returns minInclusive when max <= min.
  static int RandomInt(int minInclusive, int maxExclusive);
  // Uniform in [min, max], both bounds reachable.
  static float RandomFloat(float min, float max);
  // Uniform in [0, 1], both bounds reachable.
  static float Value();
  // 64 raw bits, for callers that build their own mapping.
  static uint64_t NextBits();
};

}  // namespace mf
