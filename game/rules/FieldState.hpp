#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/rules/FieldSetup.hpp"
#include "game/rules/GridCoords.hpp"

namespace mf {

struct TurnResult;

// One coin in a stack: its kind and, for a breakable coin, its remaining health.
struct CoinPiece {
  KindId Kind = NoKind;
  int16_t Health = 0;
  bool operator==(const CoinPiece&) const = default;
};
// Bottom first; the top coin is the last one.
using PieceStack = std::vector<CoinPiece>;

// The live state of one slot.
struct SlotState {
  bool Void = false;
  bool CoveredInIce = false;
  int32_t IceHealth = 0;
  bool Locked = false;
  int32_t LockHealth = 0;
  bool HasBarrel = false;
  bool HasStack = false;  // the slot can hold coins (it may still be empty)

  bool IsBlocked() const { return Void || CoveredInIce || Locked || HasBarrel; }
  bool operator==(const SlotState&) const = default;
};

// A goal event on its way to the goals: sent when an obstacle is destroyed or a coin
// evolves or escapes while its goal is open, counted when it lands.
struct GoalTrail {
  GoalType Type = GoalType::Evolution;
  KindId Target = NoKind;
  bool Escape = false;  // an escaped coin, counted in WillDestroyCoins until it lands
  bool operator==(const GoalTrail&) const = default;
};

// The whole field as a plain, copyable value: slots, stacks, obstacle counts, taps, goals
// and moves. Planners copy it freely; the setup behind it is shared and never changes.
struct FieldState {
  std::shared_ptr<const FieldSetup> Setup;
  std::vector<SlotState> Slots;        // index x * rows + y
  std::vector<PieceStack> Stacks;      // same index; empty for slots without a stack
  std::vector<int16_t> StackOrder;     // cells with a stack, in the order they got it
  std::vector<int32_t> UsedSpawnConfigs;
  std::vector<uint8_t> UniqueKindsInGoals;  // by kind: the spawn table's unique kinds a goal asks for
  std::vector<uint8_t> BannedUniqueKinds;   // by kind: no longer allowed to spawn
  // Obstacles present per ObstacleType; a type never counted is absent, which is not 0.
  std::array<int32_t, 5> Obstacles{};
  std::array<bool, 5> ObstacleCounted{};
  std::vector<int32_t> GoalProgress;  // per goal of the setup
  std::vector<uint8_t> GoalOpen;
  std::vector<GoalTrail> GoalTrailsInFlight;
  int32_t WillDestroyCoins = 0;  // escaped unique coins whose goal event has not landed yet
  int32_t MovesPerformed = 0;  // taps counted (the recount runs on every fifth)
  int32_t MovesLeft = 0;
  bool Won = false;
  bool Lost = false;
  int LowestReachableRowIndex = 0;

  // The field as designed before any coin spawns: slots with their obstacles, designed
  // unique coins not yet placed, no stacks, goals open, the budget full.
  static FieldState Blank(std::shared_ptr<const FieldSetup> setup);

  const FieldSetup& Design() const { return *Setup; }
  int Index(GridCoords c) const { return Setup->Index(c); }
  bool Contains(GridCoords c) const { return Setup->Contains(c); }
  const SlotState& Slot(GridCoords c) const { return Slots[static_cast<size_t>(Index(c))]; }
  SlotState& Slot(GridCoords c) { return Slots[static_cast<size_t>(Index(c))]; }
  bool IsOpen(GridCoords c) const { return Contains(c) && !Slot(c).IsBlocked(); }
  // The stack at c, or null when the slot has none.
  const PieceStack* StackAt(GridCoords c) const;
  // The stack at c, created (empty, last in the order) when the slot has none.
  PieceStack& EnsureStack(GridCoords c);
  // The top coin at c, or null.
  const CoinPiece* Top(GridCoords c) const;
  const CoinKind* TopKind(GridCoords c) const;
  const CoinKind& Kind(KindId k) const { return Setup->Kind(k); }
  bool Over() const { return Won || Lost; }

  // [SECTION] Obstacle counts
  void UpdateObstacles(ObstacleType type, bool add);
  int ObstaclesPresent() const;
  std::optional<int32_t> ObstacleCount(ObstacleType type) const;

  // [SECTION] Goals: the queries search the open goals in order; -1 for none
  int WillCompleteEvolutionGoal(KindId evolved) const;
  int WillCompleteUniqueGoal(KindId destroyed) const;
  int FirstOpenGoal(GoalType type) const;
  bool HasGoalForUniqueCoin(KindId kind) const { return WillCompleteUniqueGoal(kind) >= 0; }
  int32_t LeftGoalsAmountForUniqueCoin(KindId kind) const;
  bool AnyGoalOpen() const;
  // Counts one goal event: every open goal it matches advances by one and leaves the open
  // goals at its amount; when none is left the level is won.
  void CountGoalEvent(GoalType type, KindId target, TurnResult* result);
  // A trail for open goal number `goal`; it counts when LandGoalTrails runs. Until then
  // every query still sees the goal as it was, as the player's goals panel does.
  void SendGoalTrail(GoalType type, KindId target, int goal, bool escape, GridCoords from, TurnResult* result);
  // Counts the trails in flight in the order they were sent.
  void LandGoalTrails(TurnResult* result);

  // [SECTION] Moves, as the moves tracker keeps them
  bool MovesCounted() const { return MovesLeft >= 0 && !Setup->MovesUnlimited && !Lost; }
  void MoveStarted(TurnResult* result);
  void MoveFinished(TurnResult* result);

  // Equal fields: same setup, slots, stacks, counts, goals and moves.
  bool operator==(const FieldState& other) const;

private:
  bool SameObstacleCounts(const FieldState& other) const;
};

}  // namespace mf
