#pragma once
#include <cstdint>
#include <vector>

#include "game/rules/FieldSetup.hpp"
#include "game/rules/GridCoords.hpp"

namespace mf {

// One thing that happened in a turn, in the order the rules did it. A presenter plays the
// steps with its clips and trails; a planner only reads the end.
enum class TurnStepKind : uint8_t {
  ObstaclesRecounted,     // the periodic recount ran
  NoMatch,                // the tapped stack found nothing to merge with; no move spent
  MoveSpent,              // Amount: moves left afterwards (unchanged when moves are not counted)
  Pull,                   // one coin of Kind from From onto At
  Gathered,               // At: Amount matching coins now on top of the tapped stack (after the pull)
  MergeWithoutEvolution,  // At: too few coins gathered to evolve
  Consumed,               // At: Amount coins of Kind eaten by the evolution
  Evolved,                // At: a coin of Kind (Amount: the kind it evolved from) now tops the stack
  LockDamaged,            // At: Amount health left (0: opened)
  IceDamaged,             // At: Amount health left (0: broken)
  CoinDamaged,            // At: the breakable Kind on top took a hit; Amount health left (<= 0: destroyed)
  BarrelBurst,            // At
  ShardThrown,            // At: a shard of Kind landed on top
  Fell,                   // a whole stack fell From -> At
  Refilled,               // At: an empty slot is filled (Spawned steps follow; a spawn configuration may give none)
  Spawned,                // At: a coin of Kind was pushed on the stack
  Escaped,                // At: the escapable Kind on top left the field
  PassEnded,              // one refill pass is complete; Amount 1 when another pass follows
  Reshuffled,             // the stack that stood on From now stands on At
  ReshuffleFallback,      // no arrangement made a move; Spawned steps follow
  GoalTrailSent,          // a trail for goal number Goal left At; Coin: the goal's kind, if any
  GoalAdvanced,           // a trail landed: Amount is the new progress of goal number Goal
  Won,
  Lost,
  ObstacleCleared,        // At: the hammer took the slot's obstacle away (Amount: its ObstacleType)
  Smashed,                // At: the hammer destroyed a coin of Kind, top first
  ForceEvolved,           // At: a coin of Amount (a kind) turned into Kind in place, top first
};

struct TurnStep {
  TurnStepKind Kind = TurnStepKind::NoMatch;
  GridCoords At{0, 0};
  GridCoords From{0, 0};
  KindId Coin = NoKind;
  int32_t Amount = 0;
  int16_t Goal = -1;
};

// What one tap or one booster did: whether it was taken at all, whether it merged,
// what it evolved into, and the ordered steps.
struct TurnResult {
  bool Accepted = false;  // false: outside the grid, no stack, a unique top or the level is over
  bool Merged = false;    // coins were pulled and a move spent
  KindId Evolved = NoKind;
  std::vector<TurnStep> Steps;

  void Add(TurnStep step) { Steps.push_back(step); }
};

}  // namespace mf
