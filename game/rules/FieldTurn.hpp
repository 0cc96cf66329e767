#pragma once
#include <vector>

#include "game/rules/FieldRandom.hpp"
#include "game/rules/FieldState.hpp"
#include "game/rules/TurnResult.hpp"

namespace mf {

// The player's turn: a tap pulls the matching top coins of every connected slot onto the
// tapped stack; enough of them evolve into one coin of the next kind, which damages the
// obstacles around it; the field settles and the move is finished.
class FieldTurn {
public:
  // The whole turn at once. A tap outside the grid, on a slot without a stack, on an empty
  // stack, on a unique top coin or after the level ended changes nothing (Accepted false).
  static TurnResult Tap(FieldState& state, GridCoords c, FieldRandom& random);
  // The tap's first half, which draws nothing: the checks, the tap count and its periodic
  // recount, the search and, when something matched, the spent move, the pull and a
  // Gathered step. A presenter plays it before the evolution.
  static TurnResult StartTurn(FieldState& state, GridCoords c);
  // The pull, shared by the tap and the merge-all booster: every matching Mergeable top
  // coin of each source cell, in the order given, onto the stack at c. Returns the matching
  // coins on top of that stack afterwards (those it already held included).
  static int PullCoins(FieldState& state, GridCoords c, const std::vector<int>& sources, int32_t targetDenomination,
                       TurnResult& result);
  // The rest: the evolution (or not), its trails landing, the settling, the end of the move.
  static void FinishTurn(FieldState& state, GridCoords c, FieldRandom& random, TurnResult& result);
  // Consumes every coin of `targetDenomination` on top of the stack at c, pushes one coin
  // of `firstKind`'s next kind and damages the surroundings (lock damage: coins consumed x
  // the first kind's denomination). Goal trails are sent, the evolution's last; the caller
  // lands them.
  // The evolution's first step: pops every coin of `targetDenomination` on top of the stack
  // at c (also beyond the number needed; a coin of another denomination stops it) and
  // returns how many.
  static int ConsumeCoins(FieldState& state, GridCoords c, int32_t targetDenomination);
  static void ProcessCoinEvolution(FieldState& state, GridCoords c, int32_t targetDenomination, KindId firstKind,
                                   TurnResult* result);
};

}  // namespace mf
