#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "game/content/BoosterType.hpp"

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

  // [SECTION] Boosters
  struct BoosterPick {
    BoosterType Type = BoosterType::None;
    GridCoords At{0, 0};
  };
  // The booster use, among those with a use left (`uses` of Booster_1..3), that advances the
  // goals most on a copy of the field (a win counts above everything); none when no use
  // advances them. Boosters spend no move, so any use that helps is worth taking. Refills
  // are sampled from a generator of its own: the game's draws never depend on the choice.
  static std::optional<BoosterPick> Booster(const FieldState& state, const std::array<int32_t, 3>& uses);
  // The share of the goals met, each goal counting up to its amount; a won field 1000.
  static double GoalScore(const FieldState& state);
};

}  // namespace mf
