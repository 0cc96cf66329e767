/*
 * Damages what stands on the neighbours of one slot, then counts off what was destroyed and sends
 * a trail where a goal is open for it. Each kind of damage works in passes: the first hits the
 * matching neighbours and notes them, a later one settles the outcome. The kinds share nothing but
 * the field state, which is why their order matters: a slot freed by one call is already uncovered
 * for the calls after it. With a null result the field still changes, but no damage steps are
 * recorded.
 */
#include "game/rules/FieldDamage.hpp"

#include <algorithm>

#include "game/rules/FieldSpawning.hpp"

namespace mf {

namespace {

void Add(TurnResult* result, TurnStepKind kind, GridCoords at, KindId coin, int32_t amount) {
  if (result) result->Add({kind, at, at, coin, amount});
}

}  // namespace

// Only locks feel the size of the damage; ice, breakable coins and barrels take one hit per call.
// Barrels come last, so their shards can land on slots the lock and ice calls have just freed and
// cannot bury a breakable coin before it is hit.
void FieldDamage::DamageSurroundings(FieldState& state, GridCoords c, int lockDamage, TurnResult* result) {
  DamageLocks(state, c, lockDamage, result);
  DamageSurroundingIce(state, c, result);
  DamageSurroundingBreakableCoins(state, c, result);
  DamageSurroundingBarrels(state, c, result);
}

namespace {

// Ice and locks cover a slot the same way: hit every covered neighbour first, then free the
// ones the hit cleared, count them off and send their goal trails.
template <class Covers, class Hit>
void DamageCovering(FieldState& state, GridCoords c, TurnResult* result, Covers covers, Hit hit, TurnStepKind step,
                    ObstacleType obstacle, GoalType goalType) {
  const FieldSetup& setup = state.Design();
  // One entry per neighbour, so a slot's neighbour list must not be longer than six.
  int hitSlots[6];
  int hits = 0;
  for (int n : setup.Neighbours[static_cast<size_t>(setup.Index(c))]) {
    if (n < 0) continue;
    SlotState& slot = state.Slots[static_cast<size_t>(n)];
    if (!covers(slot)) continue;
    // The hit runs while the arguments are evaluated, so it happens even with a null result, and
    // the step carries the health left after it.
    Add(result, step, setup.CoordsOf(n), NoKind, hit(slot));
    hitSlots[hits++] = n;
  }
  for (int i = 0; i < hits; ++i) {
    const GridCoords at = setup.CoordsOf(hitSlots[i]);
    // The slot was covered before the hit, so if it still is, the obstacle survived.
    if (covers(state.Slot(at))) continue;
    state.UpdateObstacles(obstacle, false);
    // Breakable-coin damage and shards skip a slot without a stack, so a freed slot is given one
    // at once.
    state.EnsureStack(at);
    if (const int goal = state.FirstOpenGoal(goalType); goal >= 0)
      state.SendGoalTrail(goalType, NoKind, goal, false, at, result);
  }
}

}  // namespace

void FieldDamage::DamageLocks(FieldState& state, GridCoords c, int damage, TurnResult* result) {
  DamageCovering(
      state, c, result,
      [](const SlotState& slot) { return slot.Locked && !slot.Void && !slot.CoveredInIce && !slot.HasBarrel; },
      [damage](SlotState& slot) {
        // Damage 5 on health 2 takes 2 and leaves 0; negative damage takes nothing. LockHealth
        // must not be negative on entry, because std::clamp needs its lower bound to be no greater
        // than its upper one.
        slot.LockHealth -= std::clamp(damage, 0, slot.LockHealth);
        if (slot.LockHealth == 0) slot.Locked = false;
        return static_cast<int32_t>(slot.LockHealth);
      },
      TurnStepKind::LockDamaged, ObstacleType::Lock, GoalType::LockDestruction);
}

void FieldDamage::DamageSurroundingIce(FieldState& state, GridCoords c, TurnResult* result) {
  DamageCovering(
      state, c, result,
      [](const SlotState& slot) { return slot.CoveredInIce && !slot.Void && !slot.Locked && !slot.HasBarrel; },
      [](SlotState& slot) {
        --slot.IceHealth;
        if (slot.IceHealth <= 0) slot.CoveredInIce = false;
        return static_cast<int32_t>(std::max(0, static_cast<int>(slot.IceHealth)));
      },
      TurnStepKind::IceDamaged, ObstacleType::Ice, GoalType::IceDestruction);
}

void FieldDamage::DamageSurroundingBreakableCoins(FieldState& state, GridCoords c, TurnResult* result) {
  const FieldSetup& setup = state.Design();
  int destroyed[6];
  int count = 0;
  for (int n : setup.Neighbours[static_cast<size_t>(setup.Index(c))]) {
    if (n < 0) continue;
    const SlotState& slot = state.Slots[static_cast<size_t>(n)];
    if (slot.IsBlocked() || !slot.HasStack) continue;
    PieceStack& stack = state.Stacks[static_cast<size_t>(n)];
    if (stack.empty() || state.Kind(stack.back().Kind).Type != CoinType::Breakable) continue;
    CoinPiece& top = stack.back();
    // One call reaches the top coin alone: a breakable coin beneath a destroyed one waits for the
    // next call.
    --top.Health;
    Add(result, TurnStepKind::CoinDamaged, setup.CoordsOf(n), top.Kind, top.Health);
    if (top.Health <= 0) destroyed[count++] = n;
  }
  for (int i = 0; i < count; ++i) {
    state.UpdateObstacles(ObstacleType::Wood, false);  // whatever the coin's own obstacle type
    PieceStack& stack = state.Stacks[static_cast<size_t>(destroyed[i])];
    // Copied before the pop, which destroys the coin it is read from.
    const KindId kind = stack.back().Kind;
    stack.pop_back();
    if (const int goal = state.WillCompleteUniqueGoal(kind); goal >= 0)
      state.SendGoalTrail(GoalType::UniqueCoinDestruction, kind, goal, false, setup.CoordsOf(destroyed[i]), result);
  }
}

void FieldDamage::DamageSurroundingBarrels(FieldState& state, GridCoords c, TurnResult* result) {
  const FieldSetup& setup = state.Design();
  int hit[6];
  int hits = 0;
  for (int n : setup.Neighbours[static_cast<size_t>(setup.Index(c))]) {
    if (n < 0) continue;
    SlotState& slot = state.Slots[static_cast<size_t>(n)];
    if (!slot.HasBarrel || slot.Void || slot.Locked || slot.CoveredInIce) continue;
    slot.HasBarrel = false;  // a barrel always dies from one hit
    Add(result, TurnStepKind::BarrelBurst, setup.CoordsOf(n), NoKind, 0);
    hit[hits++] = n;
  }
  for (int i = 0; i < hits; ++i) {
    const GridCoords at = setup.CoordsOf(hit[i]);
    state.UpdateObstacles(ObstacleType::Barrel, false);
    state.EnsureStack(at);
    if (const int goal = state.FirstOpenGoal(GoalType::BarrelDestruction); goal >= 0)
      state.SendGoalTrail(GoalType::BarrelDestruction, NoKind, goal, false, at, result);
  }
  // Shards fly around each burst barrel, not around c, and only once the struck barrels are gone
  // and their slots have stacks. Two adjacent barrels can therefore each receive a shard from the
  // other, while a slot next to both gets one, because the second throw finds a shard on top.
  for (int i = 0; i < hits; ++i)
    for (int n : setup.Neighbours[static_cast<size_t>(hit[i])])
      if (n >= 0) TrySpawningBarrelShards(state, n, result);
}

bool FieldDamage::TrySpawningBarrelShards(FieldState& state, int cell, TurnResult* result) {
  const FieldSetup& setup = state.Design();
  const SlotState& slot = state.Slots[static_cast<size_t>(cell)];
  if (slot.IsBlocked() || !slot.HasStack || setup.BarrelShard == NoKind) return false;
  const PieceStack& stack = state.Stacks[static_cast<size_t>(cell)];
  // At most one shard on a stack from one burst, and none on a shard.
  if (!stack.empty() && stack.back().Kind == setup.BarrelShard) return false;
  const GridCoords at = setup.CoordsOf(cell);
  // The spawn is given no result, so the landing is recorded by the ShardThrown step below.
  FieldSpawning::SpawnSingleCoin(state, at, setup.BarrelShard, nullptr);
  Add(result, TurnStepKind::ShardThrown, at, setup.BarrelShard, 0);
  return true;
}

}  // namespace mf
