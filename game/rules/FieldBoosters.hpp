#pragma once
#include <vector>

#include "game/rules/FieldRandom.hpp"
#include "game/rules/FieldState.hpp"
#include "game/rules/TurnResult.hpp"

namespace mf {

// The three boosters' effects on the field: the hammer (Booster_1) smashes a slot's
// obstacle or stack, the coin booster (Booster_2) evolves a whole stack in place, and
// merge-all (Booster_3) pulls every matching free top coin of the field onto one stack. None
// spends a move; each ends like a finished move, so its trails can win the level and a
// level at 0 moves is lost once it has settled. The target checks run before anything is
// charged: a booster never acts on a target it would do nothing to, or after the end.
class FieldBoosters {
public:
  // [SECTION] Targets
  // The hammer: an iced, locked or barrelled slot, or a stack holding at least one coin.
  static bool CanBreakSlotContent(const FieldState& state, GridCoords c);
  // The coin booster and merge-all: an open slot with a Mergeable top coin.
  static bool CanForceEvolution(const FieldState& state, GridCoords c);
  static bool CanMergeAll(const FieldState& state, GridCoords c);

  // [SECTION] Whole uses: the effect, its trails landing, the settling, the end of the move
  static TurnResult BreakSlotContent(FieldState& state, GridCoords c, FieldRandom& random);
  static TurnResult ForceEvolution(FieldState& state, GridCoords c, FieldRandom& random);
  static TurnResult MergeAllCoinsMatchingFirstCoin(FieldState& state, GridCoords c, FieldRandom& random);

  // [SECTION] The effects alone, which draw nothing (a presenter plays them, then settles)
  // Ice first, then the lock, then the barrel, each gone at once without a count-down and
  // without shards; else the whole stack, top first. Obstacle counts are left to the next
  // recount. Trails for open goals are sent, not landed.
  static TurnResult SmashSlot(FieldState& state, GridCoords c);
  // Every coin of the stack that has a next kind becomes it, in place; a coin without one
  // stays as it is and deals nothing. Then the surroundings take the damage of an
  // evolution worth the sum of denomination x coins needed over the evolved coins.
  static TurnResult EvolveStack(FieldState& state, GridCoords c);
  // The pull from every open slot of the grid (x, then y) whose top coin has the chosen
  // stack's top denomination, ending with a Gathered step; FieldTurn::FinishTurn then
  // evolves or not, settles and finishes the move.
  static TurnResult StartMergeAll(FieldState& state, GridCoords c);
  // The sources of merge-all in the order they give their coins (empty stacks skipped).
  static std::vector<int> MergeAllSources(const FieldState& state, GridCoords c, int32_t denomination);

  // The end every use shares: trails land, the field settles (a reshuffle when no merge is
  // left), later trails land, the move is finished without having been spent.
  static void FinishUse(FieldState& state, FieldRandom& random, TurnResult& result);
};

}  // namespace mf
