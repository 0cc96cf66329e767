#include "game/rules/FieldBoosters.hpp"

#include "game/rules/FieldDamage.hpp"
#include "game/rules/FieldQueries.hpp"
#include "game/rules/FieldSettling.hpp"
#include "game/rules/FieldTurn.hpp"

namespace mf {

// [SECTION] Targets

bool FieldBoosters::CanBreakSlotContent(const FieldState& state, GridCoords c) {
  if (state.Over() || !state.Contains(c)) return false;
  const SlotState& slot = state.Slot(c);
  if (slot.Void) return false;
  if (slot.CoveredInIce || slot.Locked || slot.HasBarrel) return true;
  return state.Top(c) != nullptr;  // no stack, or an empty one: nothing to smash
}

bool FieldBoosters::CanForceEvolution(const FieldState& state, GridCoords c) {
  // The top coin must have a next kind: otherwise nothing at all would evolve.
  if (state.Over() || !FieldQueries::IsMergeableSlot(state, c)) return false;
  return state.TopKind(c)->EvolveTo != NoKind;
}

bool FieldBoosters::CanMergeAll(const FieldState& state, GridCoords c) {
  return !state.Over() && FieldQueries::IsMergeableSlot(state, c);
}

// [SECTION] Whole uses

TurnResult FieldBoosters::BreakSlotContent(FieldState& state, GridCoords c, FieldRandom& random) {
  TurnResult result = SmashSlot(state, c);
  if (result.Accepted) FinishUse(state, random, result);
  return result;
}

TurnResult FieldBoosters::ForceEvolution(FieldState& state, GridCoords c, FieldRandom& random) {
  TurnResult result = EvolveStack(state, c);
  if (result.Accepted) FinishUse(state, random, result);
  return result;
}

TurnResult FieldBoosters::MergeAllCoinsMatchingFirstCoin(FieldState& state, GridCoords c, FieldRandom& random) {
  TurnResult result = StartMergeAll(state, c);
  if (result.Accepted) FieldTurn::FinishTurn(state, c, random, result);
  return result;
}

void FieldBoosters::FinishUse(FieldState& state, FieldRandom& random, TurnResult& result) {
  // The flow waits for the trails it sent before the field refills.
  state.LandGoalTrails(&result);
  FieldSettling::SettleField(state, random, &result);
  state.LandGoalTrails(&result);
  state.MoveFinished(&result);
}

// [SECTION] The effects

TurnResult FieldBoosters::SmashSlot(FieldState& state, GridCoords c) {
  TurnResult result;
  if (!CanBreakSlotContent(state, c)) return result;
  result.Accepted = true;
  SlotState& slot = state.Slot(c);

  // The first obstacle in the order ice, lock, barrel goes at once, whatever its health.
  struct Cover {
    bool SlotState::*Flag;
    ObstacleType Obstacle;
    GoalType Goal;
  };
  for (const Cover& cover : {Cover{&SlotState::CoveredInIce, ObstacleType::Ice, GoalType::IceDestruction},
                             Cover{&SlotState::Locked, ObstacleType::Lock, GoalType::LockDestruction},
                             Cover{&SlotState::HasBarrel, ObstacleType::Barrel, GoalType::BarrelDestruction}}) {
    if (!(slot.*cover.Flag)) continue;
    slot.*cover.Flag = false;
    if (cover.Obstacle == ObstacleType::Ice) slot.IceHealth = 0;
    if (cover.Obstacle == ObstacleType::Lock) slot.LockHealth = 0;
    result.Add({TurnStepKind::ObstacleCleared, c, c, NoKind, static_cast<int32_t>(cover.Obstacle)});
    if (!slot.IsBlocked()) state.EnsureStack(c);
    if (const int goal = state.FirstOpenGoal(cover.Goal); goal >= 0)
      state.SendGoalTrail(cover.Goal, NoKind, goal, false, c, &result);
    return result;
  }

  // A free slot: the whole stack, top first; a unique coin whose goal is open sends its
  // trail and counts as destroyed for the spawner until the trail lands.
  PieceStack& stack = state.EnsureStack(c);
  while (!stack.empty()) {
    const KindId kind = stack.back().Kind;
    stack.pop_back();
    result.Add({TurnStepKind::Smashed, c, c, kind, 0});
    if (state.Kind(kind).Type != CoinType::Breakable) continue;
    if (const int goal = state.WillCompleteUniqueGoal(kind); goal >= 0)
      state.SendGoalTrail(GoalType::UniqueCoinDestruction, kind, goal, true, c, &result);
  }
  return result;
}

TurnResult FieldBoosters::EvolveStack(FieldState& state, GridCoords c) {
  TurnResult result;
  if (!CanForceEvolution(state, c)) return result;
  result.Accepted = true;
  PieceStack& stack = state.EnsureStack(c);
  int lockDamage = 0;
  std::vector<KindId> evolved;  // top first, as the flips play
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const CoinKind& old = state.Kind(it->Kind);
    if (old.EvolveTo == NoKind) continue;  // nothing to become: it stays and deals nothing
    lockDamage += old.Denomination * old.NeededForEvolution;
    result.Add({TurnStepKind::ForceEvolved, c, c, old.EvolveTo, it->Kind});
    *it = CoinPiece{old.EvolveTo, static_cast<int16_t>(state.Kind(old.EvolveTo).Health)};
    evolved.push_back(old.EvolveTo);
  }
  result.Evolved = evolved.front();  // the top coin always has a next kind here
  FieldDamage::DamageSurroundings(state, c, lockDamage, &result);
  // Each evolved coin counts on its own, asked at the middle of its flip.
  for (KindId kind : evolved)
    if (const int goal = state.WillCompleteEvolutionGoal(kind); goal >= 0)
      state.SendGoalTrail(GoalType::Evolution, kind, goal, false, c, &result);
  return result;
}

std::vector<int> FieldBoosters::MergeAllSources(const FieldState& state, GridCoords c, int32_t denomination) {
  const FieldSetup& setup = state.Design();
  const int chosen = setup.Index(c);
  std::vector<int> sources;
  for (int x = 0; x < setup.Columns; ++x)
    for (int y = 0; y < setup.Rows; ++y) {
      const int cell = setup.Index({x, y});
      if (cell != chosen && FieldQueries::CanJoinSearch(state, cell, denomination)) sources.push_back(cell);
    }
  return sources;
}

TurnResult FieldBoosters::StartMergeAll(FieldState& state, GridCoords c) {
  TurnResult result;
  if (!CanMergeAll(state, c)) return result;
  result.Accepted = true;
  const KindId firstKind = state.Top(c)->Kind;
  const int32_t denomination = state.Kind(firstKind).Denomination;
  const int compatible =
      FieldTurn::PullCoins(state, c, MergeAllSources(state, c, denomination), denomination, result);
  result.Add({TurnStepKind::Gathered, c, c, firstKind, compatible});
  return result;
}

}  // namespace mf
