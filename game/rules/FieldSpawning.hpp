#pragma once
#include <memory>
#include <vector>

#include "game/rules/FieldRandom.hpp"
#include "game/rules/FieldState.hpp"
#include "game/rules/TurnResult.hpp"

namespace mf {

// Filling slots: the designers' per-cell spawn configuration first, then the unique coins
// the goals still need (within the obstacle cap), then the weighted table of ordinary
// coins. Also the obstacle counts that limit the unique coins. `result` may be null.
class FieldSpawning {
public:
  // A fresh field: maps built, designed obstacles and unique coins counted, every free
  // slot filled. Goals start open, the moves budget full.
  static FieldState Spawn(std::shared_ptr<const FieldSetup> setup, FieldRandom& random);
  // The same onto a blank state whose slots are already set (from the design, or from the
  // slots a presenter shows): designed unique coins placed (Spawned steps with Amount 1),
  // every other free slot filled (a Refilled step, then its Spawned steps).
  static void SpawnOnto(FieldState& state, FieldRandom& random, TurnResult* result);
  // Which of `count` slots to fill may receive unique coins: the first (cap - obstacles
  // present) of a random order. The order is drawn even when there is no room.
  static std::vector<bool> ChooseObstacleSlots(const FieldState& state, size_t count, FieldRandom& random);
  // The configuration's next entry, else 1 to MaxCoinsInStack coins drawn one by one.
  static void FillSlot(FieldState& state, GridCoords c, bool allowObstacleSpawn, FieldRandom& random,
                       TurnResult* result);
  static bool TrySpawnCoinFromConfigs(FieldState& state, GridCoords c, TurnResult* result);
  // Places at most one coin.
  static void TrySpawnSingleCoin(FieldState& state, GridCoords c, int totalCoinsToSpawn, bool allowObstacleSpawn,
                                 FieldRandom& random, TurnResult* result);
  // Pushes one coin; a unique coin adds one to the count of its obstacle type.
  static void SpawnSingleCoin(FieldState& state, GridCoords c, KindId kind, TurnResult* result);
  static void UpdateBannedUniqueCoins(FieldState& state);
  // Replaces every count with a fresh count of what is on the field.
  static void RecalculateObstacles(FieldState& state);

private:
  static bool UniqueGoalLeft(const FieldState& state, KindId kind);
  static bool TrySpawnEscapable(FieldState& state, GridCoords c, bool allowObstacleSpawn, FieldRandom& random,
                                TurnResult* result);
  static bool TrySpawnBreakable(FieldState& state, GridCoords c, int totalCoinsToSpawn, bool allowObstacleSpawn,
                                FieldRandom& random, TurnResult* result);
};

}  // namespace mf
