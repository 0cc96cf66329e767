#pragma once
#include <cstdint>

#include "game/content/GoalType.hpp"

namespace mf {

class CoinData;
class ContentDatabase;
class JsonReader;

// One goal of a level: a plain record of the level design. Only the fields of its Type
// are meaningful (Evolution: EvolutionTarget and CoinAmount; UniqueCoinDestruction:
// UniqueCoinTarget and UniqueCoinAmount; the three obstacle goals: their amount).
struct LevelGoal {
  GoalType Type = GoalType::Evolution;
  const CoinData* EvolutionTarget = nullptr;  // null: any evolution counts
  int32_t CoinAmount = 0;
  int32_t IceDestructionAmount = 0;
  int32_t BarrelDestructionAmount = 0;
  const CoinData* UniqueCoinTarget = nullptr;
  int32_t UniqueCoinAmount = 0;
  int32_t LockDestructionAmount = 0;

  // The amount field of the goal's type: how many events complete it.
  int32_t Amount() const;

  // Reads a goal of a level file. The amount of its type must be at least 1 (a goal of 0
  // could never complete); a unique-coin goal needs a unique kind as its target and an
  // evolution goal's target, when set, must be a mergeable kind.
  static LevelGoal FromJson(const JsonReader& r, ContentDatabase& db);
};

}  // namespace mf
