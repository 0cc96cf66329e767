/*
 * Holds the live field as a value and keeps its counts consistent. Blank sizes the per-cell,
 * per-kind and per-goal lists from the setup, and EnsureStack later creates stacks on demand. A
 * goal event passes from SendGoalTrail through LandGoalTrails to CountGoalEvent, which closes
 * goals and sets Won. MoveStarted takes from the budget and MoveFinished decides on Lost, so
 * trails have to land between the two if they are to save the last move.
 */
#include "game/rules/FieldState.hpp"

#include <algorithm>
#include <utility>

#include "game/rules/TurnResult.hpp"

namespace mf {

FieldState FieldState::Blank(std::shared_ptr<const FieldSetup> setup) {
  FieldState state;
  // Taken before the move below empties the pointer; the setup itself stays where it is, so the
  // reference remains valid.
  const FieldSetup& s = *setup;
  state.Setup = std::move(setup);
  const size_t cells = static_cast<size_t>(s.CellCount());
  state.Slots.assign(cells, SlotState{});
  state.Stacks.assign(cells, PieceStack{});
  state.UsedSpawnConfigs.assign(cells, 0);
  // Sized by the kinds known now and indexed directly by KindId, so kinds must be added to the
  // setup before this runs.
  state.UniqueKindsInGoals.assign(s.Kinds.size(), 0);
  state.BannedUniqueKinds.assign(s.Kinds.size(), 0);
  state.GoalProgress.assign(s.Goals.size(), 0);
  state.GoalOpen.assign(s.Goals.size(), 1);
  state.MovesLeft = s.Moves;
  for (int i = 0; i < s.CellCount(); ++i) {
    const CellSetup& cell = s.Cells[static_cast<size_t>(i)];
    SlotState& slot = state.Slots[static_cast<size_t>(i)];
    slot.Void = cell.Void;
    // Two ice stages give a covered slot with health 2; zero or a negative value gives an
    // uncovered slot with health 0. Locks work the same way.
    slot.CoveredInIce = cell.IceStages > 0;
    slot.IceHealth = std::max(0, cell.IceStages);
    slot.Locked = cell.AmountForUnlock > 0;
    slot.LockHealth = std::max(0, cell.AmountForUnlock);
    slot.HasBarrel = cell.HasBarrel;
  }
  return state;
}

const PieceStack* FieldState::StackAt(GridCoords c) const {
  if (!Contains(c)) return nullptr;
  const size_t i = static_cast<size_t>(Index(c));
  return Slots[i].HasStack ? &Stacks[i] : nullptr;
}

// Unlike StackAt this does not check bounds, so c must lie on the field. An existing stack is
// returned untouched and keeps its place in StackOrder, whose 16-bit entries limit the size of the
// grid.
PieceStack& FieldState::EnsureStack(GridCoords c) {
  const size_t i = static_cast<size_t>(Index(c));
  if (!Slots[i].HasStack) {
    Slots[i].HasStack = true;
    Stacks[i].clear();
    StackOrder.push_back(static_cast<int16_t>(i));
  }
  return Stacks[i];
}

const CoinPiece* FieldState::Top(GridCoords c) const {
  const PieceStack* stack = StackAt(c);
  return stack && !stack->empty() ? &stack->back() : nullptr;
}

const CoinKind* FieldState::TopKind(GridCoords c) const {
  const CoinPiece* top = Top(c);
  return top ? &Kind(top->Kind) : nullptr;
}

void FieldState::UpdateObstacles(ObstacleType type, bool add) {
  const size_t t = static_cast<size_t>(type);
  // The first update of a type marks it as counted, and from then on ObstacleCount returns a
  // number, even if that number falls back to 0.
  if (!ObstacleCounted[t]) {
    ObstacleCounted[t] = true;
    Obstacles[t] = 0;
  }
  Obstacles[t] += add ? 1 : -1;
}

int FieldState::ObstaclesPresent() const {
  int sum = 0;
  for (size_t t = 0; t < Obstacles.size(); ++t)
    if (ObstacleCounted[t]) sum += Obstacles[t];
  return sum;
}

std::optional<int32_t> FieldState::ObstacleCount(ObstacleType type) const {
  const size_t t = static_cast<size_t>(type);
  if (!ObstacleCounted[t]) return std::nullopt;
  return Obstacles[t];
}

// Returns the lowest-numbered open goal that matches, while CountGoalEvent advances all that
// match.
int FieldState::WillCompleteEvolutionGoal(KindId evolved) const {
  const auto& goals = Setup->Goals;
  for (size_t g = 0; g < goals.size(); ++g)
    if (GoalOpen[g] && goals[g].Type == GoalType::Evolution &&
        (goals[g].Target == NoKind || goals[g].Target == evolved))
      return static_cast<int>(g);
  return -1;
}

int FieldState::WillCompleteUniqueGoal(KindId destroyed) const {
  const auto& goals = Setup->Goals;
  for (size_t g = 0; g < goals.size(); ++g)
    if (GoalOpen[g] && goals[g].Type == GoalType::UniqueCoinDestruction && goals[g].Target == destroyed)
      return static_cast<int>(g);
  return -1;
}

int FieldState::FirstOpenGoal(GoalType type) const {
  const auto& goals = Setup->Goals;
  for (size_t g = 0; g < goals.size(); ++g)
    if (GoalOpen[g] && goals[g].Type == type) return static_cast<int>(g);
  return -1;
}

// Looks at the first matching open goal alone: an Amount of 5 with progress 2 leaves 3, and no
// such goal gives 0. Trails in flight are not deducted.
int32_t FieldState::LeftGoalsAmountForUniqueCoin(KindId kind) const {
  const int g = WillCompleteUniqueGoal(kind);
  return g < 0 ? 0 : Setup->Goals[static_cast<size_t>(g)].Amount - GoalProgress[static_cast<size_t>(g)];
}

bool FieldState::AnyGoalOpen() const {
  for (uint8_t open : GoalOpen)
    if (open) return true;
  return false;
}

void FieldState::CountGoalEvent(GoalType type, KindId target, TurnResult* result) {
  const auto& goals = Setup->Goals;
  for (size_t g = 0; g < goals.size(); ++g) {
    const GoalSetup& goal = goals[g];
    if (!GoalOpen[g] || goal.Type != type) continue;
    if (type == GoalType::Evolution && goal.Target != NoKind && goal.Target != target) continue;
    if (type == GoalType::UniqueCoinDestruction && goal.Target != target) continue;
    if (GoalProgress[g] == goal.Amount) continue;  // an amount of 0 never completes
    ++GoalProgress[g];
    if (result)
      result->Add({TurnStepKind::GoalAdvanced, {0, 0}, {0, 0}, target, GoalProgress[g], static_cast<int16_t>(g)});
    // An Amount of 2 closes on the second matching event; the goal is then skipped, so progress
    // does not run past the amount.
    if (GoalProgress[g] == goal.Amount) GoalOpen[g] = 0;
  }
  // Won at most once; a goal event after the end changes nothing more.
  if (!AnyGoalOpen() && !Won && !Lost) {
    Won = true;
    if (result) result->Add({TurnStepKind::Won});
  }
}

// An escaping coin has left the field but has not reached its goal. WillDestroyCoins covers that
// gap, so that spawning does not replace a coin the goal is about to receive. The goal number goes
// into the step alone; landing matches the goals afresh.
void FieldState::SendGoalTrail(GoalType type, KindId target, int goal, bool escape, GridCoords from,
                               TurnResult* result) {
  GoalTrailsInFlight.push_back({type, target, escape});
  if (escape) ++WillDestroyCoins;
  if (result) result->Add({TurnStepKind::GoalTrailSent, from, from, target, 0, static_cast<int16_t>(goal)});
}

void FieldState::LandGoalTrails(TurnResult* result) {
  std::vector<GoalTrail> landing;
  // Empties the list before counting, so no trail lands twice and a second call with nothing new
  // sent does nothing.
  landing.swap(GoalTrailsInFlight);
  for (const GoalTrail& trail : landing) {
    if (trail.Escape) --WillDestroyCoins;
    CountGoalEvent(trail.Type, trail.Target, result);
  }
}

void FieldState::MoveStarted(TurnResult* result) {
  if (MovesCounted()) --MovesLeft;
  // The step is added even when moves are not counted; MovesLeft is then unchanged.
  if (result) result->Add({TurnStepKind::MoveSpent, {0, 0}, {0, 0}, NoKind, MovesLeft});
}

// With a budget of 1, MoveStarted brings it to 0 and this loses the level unless Won is already
// set.
void FieldState::MoveFinished(TurnResult* result) {
  if (!MovesCounted() || MovesLeft != 0 || Won) return;
  Lost = true;
  if (result) result->Add({TurnStepKind::Lost});
}

// Numbers of uncounted types are ignored. The caller compares ObstacleCounted first, so both sides
// agree on which types count.
bool FieldState::SameObstacleCounts(const FieldState& other) const {
  for (size_t t = 0; t < Obstacles.size(); ++t)
    if (ObstacleCounted[t] && Obstacles[t] != other.Obstacles[t]) return false;
  return true;
}

bool FieldState::operator==(const FieldState& other) const {
  // The setups must be the same object, not merely equal in content. StackOrder takes part too, so
  // identical coins whose stacks were created in a different order compare unequal.
  if (Setup != other.Setup || Slots != other.Slots || StackOrder != other.StackOrder) return false;
  for (size_t i = 0; i < Slots.size(); ++i)
    if (Slots[i].HasStack && Stacks[i] != other.Stacks[i]) return false;
  return UsedSpawnConfigs == other.UsedSpawnConfigs && UniqueKindsInGoals == other.UniqueKindsInGoals &&
         BannedUniqueKinds == other.BannedUniqueKinds && ObstacleCounted == other.ObstacleCounted &&
         SameObstacleCounts(other) && GoalProgress == other.GoalProgress &&
         GoalOpen == other.GoalOpen && GoalTrailsInFlight == other.GoalTrailsInFlight &&
         WillDestroyCoins == other.WillDestroyCoins && MovesPerformed == other.MovesPerformed && MovesLeft == other.MovesLeft &&
         Won == other.Won && Lost == other.Lost && LowestReachableRowIndex == other.LowestReachableRowIndex;
}

}  // namespace mf
