/*
 * Fills the free slots of a field with coins and keeps the obstacle counts that limit unique
 * coins. A full spawn first counts the designed obstacles, then picks the slots that may take a
 * unique coin, then fills slot by slot from the cell's configuration or from random draws. Bans,
 * goal marks and counts live in the FieldState, so each coin placed affects the choice of the
 * next. The draws share one FieldRandom, so adding, dropping or reordering a draw shifts what the
 * later ones are used for.
 */
#include "game/rules/FieldSpawning.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace mf {

FieldState FieldSpawning::Spawn(std::shared_ptr<const FieldSetup> setup, FieldRandom& random) {
  FieldState state = FieldState::Blank(std::move(setup));
  SpawnOnto(state, random, nullptr);
  return state;
}

void FieldSpawning::SpawnOnto(FieldState& state, FieldRandom& random, TurnResult* result) {
  const FieldSetup& s = state.Design();
  // Remembers which unique kinds had an open goal at the start; UpdateBannedUniqueCoins turns a
  // mark into a ban once that goal closes. A kind without a goal gets no mark and so no ban, but
  // UniqueGoalLeft still turns it down.
  for (const KindWeight& entry : s.UniqueCoins)
    if (entry.Kind != NoKind && state.HasGoalForUniqueCoin(entry.Kind))
      state.UniqueKindsInGoals[static_cast<size_t>(entry.Kind)] = 1;

  std::vector<GridCoords> toFill;
  for (int x = 0; x < s.Columns; ++x)
    for (int y = 0; y < s.Rows; ++y) {
      const GridCoords c{x, y};
      const CellSetup& cell = s.Cell(c);
      const SlotState& slot = state.Slot(c);
      if (slot.Void) continue;
      // One obstacle is counted per slot, the first that applies, and a blocked slot receives no
      // coins here.
      if (slot.CoveredInIce) {
        state.UpdateObstacles(ObstacleType::Ice, true);
      } else if (slot.Locked) {
        state.UpdateObstacles(ObstacleType::Lock, true);
      } else if (slot.HasBarrel) {
        state.UpdateObstacles(ObstacleType::Barrel, true);
      } else if (cell.UniqueCoin != NoKind) {
        const CoinKind& kind = s.Kind(cell.UniqueCoin);
        PieceStack& stack = state.EnsureStack(c);
        // The designed coin replaces whatever the stack held, so it starts alone on its slot.
        stack.clear();
        stack.push_back({cell.UniqueCoin, static_cast<int16_t>(kind.Type == CoinType::Breakable ? kind.Health : 0)});
        state.UpdateObstacles(kind.ObstacleType, true);
        if (result) result->Add({TurnStepKind::Spawned, c, c, cell.UniqueCoin, 1});
      } else {
        toFill.push_back(c);
      }
    }

  // Has to follow the loop above, because the room left under the cap depends on the obstacles
  // just counted. With a cap of 3, 2 present and 10 slots to fill, one slot may take a unique
  // coin.
  const std::vector<bool> allowObstacles = ChooseObstacleSlots(state, toFill.size(), random);
  for (size_t i = 0; i < toFill.size(); ++i) {
    if (result) result->Add({TurnStepKind::Refilled, toFill[i], toFill[i], NoKind, 0});
    FillSlot(state, toFill[i], allowObstacles[i], random, result);
  }

  // Starts one past the top row so that any stack lowers it. The result is the smallest y that has
  // a stack, or 0 when there are no stacks.
  state.LowestReachableRowIndex = s.Rows;
  for (int16_t cell : state.StackOrder)
    state.LowestReachableRowIndex = std::min(state.LowestReachableRowIndex, s.CoordsOf(cell).y);
  if (state.StackOrder.empty()) state.LowestReachableRowIndex = 0;
}

std::vector<bool> FieldSpawning::ChooseObstacleSlots(const FieldState& state, size_t count, FieldRandom& random) {
  std::vector<bool> allowed(count, false);
  // Can be zero or negative when the design alone reaches the cap; the last loop then allows no
  // slot.
  const int room = state.Design().MaxObstaclesOnField - state.ObstaclesPresent();
  // A random order: one key per index, sorted by key (equal keys keep their order).
  std::vector<std::pair<float, size_t>> keyed(count);
  for (size_t i = 0; i < count; ++i) keyed[i] = {random.Value(), i};
  // Keys 0.7, 0.2 and 0.5 give the order 1, 2, 0; with room for two, slots 1 and 2 are allowed.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < room && static_cast<size_t>(i) < count; ++i) allowed[keyed[static_cast<size_t>(i)].second] = true;
  return allowed;
}

void FieldSpawning::FillSlot(FieldState& state, GridCoords c, bool allowObstacleSpawn, FieldRandom& random,
                             TurnResult* result) {
  // A configured fill ends here: it makes no random draw and ignores allowObstacleSpawn, so
  // designers can place unique coins beyond the cap.
  if (TrySpawnCoinFromConfigs(state, c, result)) return;
  // The upper bound is exclusive: with MaxCoinsInStack 5 the total is 1 to 5. It is the number of
  // attempts, and the stack can end up lower, since an escapable coin blocks those that follow it.
  const int total = random.RandomInt(1, state.Design().MaxCoinsInStack + 1);
  for (int i = 0; i < total; ++i) TrySpawnSingleCoin(state, c, total, allowObstacleSpawn, random, result);
}

bool FieldSpawning::TrySpawnCoinFromConfigs(FieldState& state, GridCoords c, TurnResult* result) {
  // EnsureStack gives the slot a stack even when this returns false. Coins already there keep the
  // configuration unused.
  if (!state.EnsureStack(c).empty()) return false;
  const CellSetup& cell = state.Design().Cell(c);
  // A cell designed with an obstacle never uses its configuration, also once it is gone.
  if (!cell.CanUseSpawnConfig()) return false;
  int32_t& used = state.UsedSpawnConfigs[static_cast<size_t>(state.Index(c))];
  if (used >= static_cast<int32_t>(cell.SpawnSequence.size())) return false;
  const std::vector<KindId>& entry = cell.SpawnSequence[static_cast<size_t>(used)];
  // The entry is used up even if it holds nothing but NoKind; the slot then stays empty and gets
  // no random coins. With two entries, the third fill of the cell falls through to the random
  // draws.
  ++used;
  for (KindId kind : entry)
    if (kind != NoKind) SpawnSingleCoin(state, c, kind, result);
  return true;
}

// Tries an escapable coin, then a breakable one, then the common table, and stops at the first
// success. Bans are refreshed before each coin, so a goal that has closed no longer brings its
// coin.
void FieldSpawning::TrySpawnSingleCoin(FieldState& state, GridCoords c, int totalCoinsToSpawn,
                                       bool allowObstacleSpawn, FieldRandom& random, TurnResult* result) {
  const FieldSetup& setup = state.Design();
  // Guarantees that StackAt is not null for the dereferences here and in the two unique-coin
  // attempts below.
  state.EnsureStack(c);
  UpdateBannedUniqueCoins(state);
  const PieceStack& stack = *state.StackAt(c);
  // An escapable coin always stays alone on its slot.
  if (!stack.empty() && !setup.UniqueCoins.empty() && state.Kind(stack.back().Kind).Type == CoinType::Escapable)
    return;
  if (TrySpawnEscapable(state, c, allowObstacleSpawn, random, result)) return;
  if (TrySpawnBreakable(state, c, totalCoinsToSpawn, allowObstacleSpawn, random, result)) return;

  if (setup.CommonCoins.empty()) return;
  float total = 0.f;
  for (const KindWeight& entry : setup.CommonCoins) total += entry.Probability;
  // The weights are relative and need not add up to 1 or 100. With weights 1 and 3 the total is 4:
  // an r of 0.5 takes the first entry, 2.5 the second, and exactly 1 still the first.
  const float r = random.RandomFloat(0.f, total);
  float running = 0.f;
  for (const KindWeight& entry : setup.CommonCoins) {
    running += entry.Probability;
    if (r <= running) {
      SpawnSingleCoin(state, c, entry.Kind, result);
      return;
    }
  }
  // Rounding can leave r a hair above the last running sum: it belongs to the last entry.
  SpawnSingleCoin(state, c, setup.CommonCoins.back().Kind, result);
}

// Tells whether the goal needs more coins than are already on the field or on their way. With 3
// left, 1 escaped coin in flight and 1 present, 3 - 1 - 1 = 1 allows another; with 2 present it
// does not. Present coins are counted by obstacle type, so kinds that share a type share the
// count.
bool FieldSpawning::UniqueGoalLeft(const FieldState& state, KindId kind) {
  if (!state.HasGoalForUniqueCoin(kind)) return false;
  const std::optional<int32_t> present = state.ObstacleCount(state.Kind(kind).ObstacleType);
  // A type never counted skips the subtraction altogether, including the coins in flight.
  if (!present) return true;
  return state.LeftGoalsAmountForUniqueCoin(kind) - state.WillDestroyCoins - *present > 0;
}

bool FieldSpawning::TrySpawnEscapable(FieldState& state, GridCoords c, bool allowObstacleSpawn, FieldRandom& random,
                                      TurnResult* result) {
  const FieldSetup& setup = state.Design();
  if (!allowObstacleSpawn || !state.StackAt(c)->empty()) return false;
  bool anyEscapable = false;
  for (const KindWeight& entry : setup.UniqueCoins)
    anyEscapable |= entry.Kind != NoKind && state.Kind(entry.Kind).Type == CoinType::Escapable;
  if (!anyEscapable) return false;
  // An escapable coin needs a non-void slot directly below its own, so the bottom row is ruled
  // out.
  if (c.y == 0) return false;
  if (state.Slot({c.x, c.y - 1}).Void) return false;
  // The first unbanned kind in table order is the sole candidate; the others merely widen the
  // range of the draw.
  const KindWeight* chosen = nullptr;
  float candidatesWeight = 0.f;
  for (const KindWeight& entry : setup.UniqueCoins) {
    if (entry.Kind == NoKind || state.Kind(entry.Kind).Type != CoinType::Escapable) continue;
    if (state.BannedUniqueKinds[static_cast<size_t>(entry.Kind)]) continue;
    if (!chosen) chosen = &entry;
    candidatesWeight += entry.Probability;
  }
  if (!chosen || !UniqueGoalLeft(state, chosen->Kind)) return false;
  // The floor of 100 makes a small weight act as a percentage: a lone candidate of 20 needs r
  // below 20 out of 100. Candidates of 80 and 70 draw up to 150, and the first needs r below 80.
  const float r = random.RandomFloat(0.f, std::max(candidatesWeight, 100.f));
  if (!(r < chosen->Probability)) return false;
  SpawnSingleCoin(state, c, chosen->Kind, result);
  return true;
}

bool FieldSpawning::TrySpawnBreakable(FieldState& state, GridCoords c, int totalCoinsToSpawn, bool allowObstacleSpawn,
                                      FieldRandom& random, TurnResult* result) {
  const FieldSetup& setup = state.Design();
  if (!allowObstacleSpawn) return false;
  const PieceStack& stack = *state.StackAt(c);
  const int n = static_cast<int>(stack.size());
  // A breakable coin goes on top of the planned stack or one below it. For a total of 5 it is
  // tried with 4 coins present, and with 3 present on a draw of 1 from 0 and 1. That draw comes
  // before the checks on kinds and goals, so it is made even if no breakable kind exists.
  bool position = n + 1 == totalCoinsToSpawn;
  if (!position && n + 2 == totalCoinsToSpawn) position = random.RandomInt(0, 2) == 1;
  if (!position) return false;
  bool anyBreakable = false;
  for (const KindWeight& entry : setup.UniqueCoins)
    anyBreakable |= entry.Kind != NoKind && state.Kind(entry.Kind).Type == CoinType::Breakable;
  if (!anyBreakable) return false;
  // One coin that is not mergeable rules the stack out, so a fill adds at most one breakable coin.
  for (const CoinPiece& piece : stack)
    if (state.Kind(piece.Kind).Type != CoinType::Mergeable) return false;
  const KindWeight* chosen = nullptr;
  // Table order decides; the entry's Probability plays no part for breakable coins.
  for (const KindWeight& entry : setup.UniqueCoins) {
    if (entry.Kind == NoKind || state.Kind(entry.Kind).Type != CoinType::Breakable) continue;
    if (state.BannedUniqueKinds[static_cast<size_t>(entry.Kind)]) continue;
    chosen = &entry;
    break;
  }
  if (!chosen || !UniqueGoalLeft(state, chosen->Kind)) return false;
  SpawnSingleCoin(state, c, chosen->Kind, result);
  return true;
}

// The change goes one way: the mark is cleared as the ban is set, so a kind is handled once. A
// goal whose last trail is still in flight counts as open, and its kind is not banned yet.
void FieldSpawning::UpdateBannedUniqueCoins(FieldState& state) {
  for (size_t k = 0; k < state.UniqueKindsInGoals.size(); ++k) {
    if (!state.UniqueKindsInGoals[k] || state.HasGoalForUniqueCoin(static_cast<KindId>(k))) continue;
    state.BannedUniqueKinds[k] = 1;
    state.UniqueKindsInGoals[k] = 0;
  }
}

void FieldSpawning::SpawnSingleCoin(FieldState& state, GridCoords c, KindId kind, TurnResult* result) {
  if (kind == NoKind || !state.Contains(c)) return;
  const CoinKind& data = state.Kind(kind);
  state.EnsureStack(c).push_back({kind, static_cast<int16_t>(data.Type == CoinType::Breakable ? data.Health : 0)});
  if (data.Type != CoinType::Mergeable) state.UpdateObstacles(data.ObstacleType, true);
  if (result) result->Add({TurnStepKind::Spawned, c, c, kind, 0});
}

void FieldSpawning::RecalculateObstacles(FieldState& state) {
  // Clearing the flags as well as the numbers makes a type that is gone from the field absent
  // again, not 0, which UniqueGoalLeft treats differently.
  state.ObstacleCounted.fill(false);
  state.Obstacles.fill(0);
  const FieldSetup& setup = state.Design();
  for (int x = 0; x < setup.Columns; ++x)
    for (int y = 0; y < setup.Rows; ++y) {
      const SlotState& slot = state.Slot({x, y});
      if (slot.Void) continue;
      if (slot.Locked) {
        state.UpdateObstacles(ObstacleType::Lock, true);
      } else if (slot.HasBarrel) {
        state.UpdateObstacles(ObstacleType::Barrel, true);
      } else if (slot.CoveredInIce) {
        state.UpdateObstacles(ObstacleType::Ice, true);
      } else if (const PieceStack* stack = state.StackAt({x, y})) {
        // Reached just for slots without lock, barrel or ice; coins on a blocked slot are not
        // counted.
        for (const CoinPiece& piece : *stack) {
          const CoinKind& kind = state.Kind(piece.Kind);
          if (kind.Type != CoinType::Mergeable) state.UpdateObstacles(kind.ObstacleType, true);
        }
      }
    }
}

}  // namespace mf
