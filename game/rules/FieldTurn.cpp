/*
 * Plays one tap in two halves that share a TurnResult. StartTurn checks the tap, searches for
 * matching stacks and pulls their coins onto the tapped one; FinishTurn evolves or keeps the
 * merged stack, settles the field and ends the move. The second half reads the kind and coin count
 * back from the Gathered step, so it needs the same result and runs only after a merge. A tap
 * without a match costs no move but still counts in MovesPerformed.
 */
#include "game/rules/FieldTurn.hpp"

#include "game/rules/FieldDamage.hpp"
#include "game/rules/FieldQueries.hpp"
#include "game/rules/FieldSettling.hpp"
#include "game/rules/FieldSpawning.hpp"

namespace mf {

TurnResult FieldTurn::Tap(FieldState& state, GridCoords c, FieldRandom& random) {
  TurnResult result = StartTurn(state, c);
  if (result.Merged) FinishTurn(state, c, random, result);
  return result;
}

TurnResult FieldTurn::StartTurn(FieldState& state, GridCoords c) {
  TurnResult result;
  // A tap after the end, off the field or on a slot without a mergeable top coin returns with
  // Accepted false and leaves the state untouched.
  if (state.Over() || !state.Contains(c)) return result;
  const CoinPiece* top = state.Top(c);
  if (!top || state.Kind(top->Kind).Type != CoinType::Mergeable) return result;
  result.Accepted = true;

  // Copied by value, because pulling coins may reallocate the stack that top points into.
  const KindId firstKind = top->Kind;
  const int32_t targetDenomination = state.Kind(firstKind).Denomination;
  const FieldSetup& setup = state.Design();
  const int selected = setup.Index(c);
  std::vector<uint8_t> visited(static_cast<size_t>(setup.CellCount()), 0);
  visited[static_cast<size_t>(selected)] = 1;  // never a source of its own merge

  ++state.MovesPerformed;
  // Taps 5, 10, 15 and so on recount the obstacles, whether or not they lead to a merge.
  if (state.MovesPerformed % 5 == 0) {
    FieldSpawning::RecalculateObstacles(state);
    result.Add({TurnStepKind::ObstaclesRecounted, c, c, NoKind, state.MovesPerformed});
  }

  std::vector<int> slotsToMergeFrom;
  FieldQueries::CompatibleSlotsRecursively(state, slotsToMergeFrom, visited, selected, targetDenomination);
  if (slotsToMergeFrom.empty()) {
    result.Add({TurnStepKind::NoMatch, c, c, firstKind, 0});
    return result;
  }
  result.Merged = true;
  state.MoveStarted(&result);
  const int compatible = PullCoins(state, c, slotsToMergeFrom, targetDenomination, result);
  result.Add({TurnStepKind::Gathered, c, c, firstKind, compatible});
  return result;
}

// Returns the length of the matching run on the tapped stack: 2 matching coins on top plus 3 and 1
// pulled from two sources give 6. Matching goes by Denomination, not by kind. The tapped cell must
// not be among the sources, or the loop would keep moving coins onto the stack it takes them from.
int FieldTurn::PullCoins(FieldState& state, GridCoords c, const std::vector<int>& sources, int32_t targetDenomination,
                         TurnResult& result) {
  const FieldSetup& setup = state.Design();
  // Matching coins already on top of the tapped stack count towards the evolution.
  PieceStack& to = state.Stacks[static_cast<size_t>(setup.Index(c))];
  int compatible = 0;
  for (auto it = to.rbegin(); it != to.rend(); ++it) {
    if (state.Kind(it->Kind).Denomination != targetDenomination) break;
    ++compatible;
  }
  // The merge rule: every matching top coin of every source, in the order given.
  for (int source : sources) {
    PieceStack& from = state.Stacks[static_cast<size_t>(source)];
    while (!from.empty()) {
      const CoinKind& kind = state.Kind(from.back().Kind);
      if (kind.Type != CoinType::Mergeable || kind.Denomination != targetDenomination) break;
      // Added before the coin moves, as it reads the source's top. The amount is the height the
      // coin lands at: on a stack of 3 it is 4.
      result.Add({TurnStepKind::Pull, c, setup.CoordsOf(source), from.back().Kind, static_cast<int32_t>(to.size() + 1)});
      to.push_back(from.back());
      from.pop_back();
      ++compatible;
    }
  }
  return compatible;
}

void FieldTurn::FinishTurn(FieldState& state, GridCoords c, FieldRandom& random, TurnResult& result) {
  KindId firstKind = NoKind;
  int compatible = 0;
  for (const TurnStep& step : result.Steps)
    if (step.Kind == TurnStepKind::Gathered) {
      firstKind = step.Coin;
      compatible = step.Amount;
    }
  // Without a Gathered step nothing was merged, so the field is not settled and no move ends.
  if (firstKind == NoKind) return;
  const CoinKind& first = state.Kind(firstKind);
  // With NeededForEvolution 10, a run of 9 stays on the stack as merged coins and a run of 10
  // evolves.
  if (compatible < first.NeededForEvolution) {
    result.Add({TurnStepKind::MergeWithoutEvolution, c, c, firstKind, compatible});
  } else {
    result.Evolved = first.EvolveTo;
    ProcessCoinEvolution(state, c, first.Denomination, firstKind, &result);
    // The turn waits for the evolution's trails before the field refills.
    state.LandGoalTrails(&result);
  }
  FieldSettling::SettleField(state, random, &result);
  // The move ends only once its trails have landed: a last move that meets the last goal wins.
  state.LandGoalTrails(&result);
  state.MoveFinished(&result);
}

// Removes the run from the top down and stops at the first other denomination, so coins below it
// survive.
int FieldTurn::ConsumeCoins(FieldState& state, GridCoords c, int32_t targetDenomination) {
  PieceStack& stack = state.EnsureStack(c);
  int consumed = 0;
  while (!stack.empty() && state.Kind(stack.back().Kind).Denomination == targetDenomination) {
    stack.pop_back();
    ++consumed;
  }
  return consumed;
}

void FieldTurn::ProcessCoinEvolution(FieldState& state, GridCoords c, int32_t targetDenomination, KindId firstKind,
                                     TurnResult* result) {
  const CoinKind& first = state.Kind(firstKind);
  if (state.EnsureStack(c).empty()) return;
  // The whole run goes, not just the number needed: 12 coins with 10 needed still make one evolved
  // coin, but all 12 add to the damage.
  const int consumed = ConsumeCoins(state, c, targetDenomination);
  if (result) result->Add({TurnStepKind::Consumed, c, c, firstKind, consumed});
  const KindId evolved = first.EvolveTo;
  if (evolved != NoKind) {
    // Passes null to leave out the Spawned step, since the Evolved step below reports this coin.
    FieldSpawning::SpawnSingleCoin(state, c, evolved, nullptr);
    if (result) result->Add({TurnStepKind::Evolved, c, c, evolved, firstKind});
  }
  // Damage is coins times denomination: 10 coins of denomination 5 deal 50. It is dealt even when
  // the kind evolves into nothing.
  FieldDamage::DamageSurroundings(state, c, consumed * first.Denomination, result);
  // Asked at the middle of the flip, before the damage's trails have landed.
  if (evolved != NoKind)
    if (const int goal = state.WillCompleteEvolutionGoal(evolved); goal >= 0)
      state.SendGoalTrail(GoalType::Evolution, evolved, goal, false, c, result);
}

}  // namespace mf
