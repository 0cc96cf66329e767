#pragma once
#include "engine/platform/Random.hpp"
#include "game/rules/FieldRandom.hpp"

namespace mf {

// The game's one generator as the rules take it: every draw goes to mf::Random, in order.
class GameRandom final : public FieldRandom {
public:
  int RandomInt(int minInclusive, int maxExclusive) override { return Random::RandomInt(minInclusive, maxExclusive); }
  float Value() override { return Random::Value(); }
};

}  // namespace mf
