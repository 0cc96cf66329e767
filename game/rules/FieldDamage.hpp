#pragma once
#include "game/rules/FieldState.hpp"
#include "game/rules/TurnResult.hpp"

namespace mf {

// Obstacle damage around the slot where coins evolved: locks, ice, breakable coins on top of
// the neighbouring stacks, and barrels, which throw shards. A destroyed obstacle whose goal
// is still open sends a goal trail (FieldState::SendGoalTrail). Every booster that evolves
// coins reuses these.
class FieldDamage {
public:
  // The four in the order an evolution runs them.
  static void DamageSurroundings(FieldState& state, GridCoords c, int lockDamage, TurnResult* result);
  static void DamageLocks(FieldState& state, GridCoords c, int damage, TurnResult* result);
  static void DamageSurroundingIce(FieldState& state, GridCoords c, TurnResult* result);
  static void DamageSurroundingBreakableCoins(FieldState& state, GridCoords c, TurnResult* result);
  static void DamageSurroundingBarrels(FieldState& state, GridCoords c, TurnResult* result);
  // A shard onto the stack at `cell` unless it is blocked, has no stack, or is topped by a
  // shard already. True when one landed.
  static bool TrySpawningBarrelShards(FieldState& state, int cell, TurnResult* result);
};

}  // namespace mf
