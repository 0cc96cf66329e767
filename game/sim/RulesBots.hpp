#pragma once
#include <optional>

#include "game/rules/FieldRandom.hpp"
#include "game/rules/FieldState.hpp"

namespace mf {

// The simple bots on a FieldState, choosing exactly as they do on the presented field.
class RulesBots {
public:
  // The slot gathering most coins, ties by slot order (x, then y); none when no tap merges.
  static std::optional<GridCoords> Greedy(const FieldState& state);
  // A uniform pick among the clickable slots, drawn from `random`.
  static std::optional<GridCoords> Random(const FieldState& state, FieldRandom& random);
};

}  // namespace mf
