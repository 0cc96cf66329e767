#pragma once
#include <cstdint>
#include <random>

#include "game/rules/FieldRandom.hpp"

namespace mf {

// A generator of its own with the game's mapping from raw bits to ranges: for planners
// that sample refills on copies of the field, and for tests that need fixed draws.
class SeededRandom final : public FieldRandom {
public:
  explicit SeededRandom(uint64_t seed = 5489u) : _engine(seed) {}
  void Seed(uint64_t seed) { _engine.seed(seed); }
  int RandomInt(int minInclusive, int maxExclusive) override;
  float Value() override;

private:
  std::mt19937_64 _engine;
};

}  // namespace mf
