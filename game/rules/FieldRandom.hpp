#pragma once
#include <cstdint>

namespace mf {

// The uniform generator the rules draw from. The game hands in its one generator, so a
// seeded game draws in the same order whether the rules run alone or under the presenter;
// planners hand in generators of their own so that thinking never moves the game's draws.
class FieldRandom {
public:
  virtual ~FieldRandom() = default;
  // Uniform in [minInclusive, maxExclusive); minInclusive when max <= min.
  virtual int RandomInt(int minInclusive, int maxExclusive) = 0;
  // Uniform in [0, 1], both bounds reachable.
  virtual float Value() = 0;
  // Uniform in [min, max], both bounds reachable (the game's own mapping from Value).
  float RandomFloat(float min, float max) {
    const float u = Value();
    if (u >= 1.f) return max;
    return min + (max - min) * u;
  }
};

}  // namespace mf
