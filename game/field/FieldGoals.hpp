#pragma once
#include <cstdint>
#include <vector>

namespace mf {

class CoinData;
struct LevelGoal;

// What the field asks of the level that owns it: which open goal an evolution, a broken
// obstacle or a destroyed unique coin would advance. The level implements it; the field
// never sees the level itself, so the flow sits above the field.
class FieldGoals {
public:
  virtual ~FieldGoals() = default;
  // An Evolution goal whose target is `evolutionResult`, or has no target.
  virtual const LevelGoal* WillCompleteEvolutionGoal(const CoinData* evolutionResult) const = 0;
  virtual const LevelGoal* WillCompleteUniqueGoal(const CoinData* destroyedUnique) const = 0;
  virtual const LevelGoal* HasIceBreakGoal() const = 0;
  virtual const LevelGoal* HasBarrelBreakGoal() const = 0;
  virtual const LevelGoal* HasLockBreakGoal() const = 0;
  virtual bool HasGoalForUniqueCoin(const CoinData* data) const = 0;
  // UniqueCoinAmount minus progress of the first open goal targeting `data`; 0 for none.
  virtual int32_t LeftGoalsAmountForUniqueCoin(const CoinData* data) const = 0;
  // What the rules' view of the field needs: the goals in display order, each one's
  // progress as counted so far and whether it is open, and whether the level is won.
  virtual const std::vector<LevelGoal>& Goals() const = 0;
  virtual int32_t GoalProgress(const LevelGoal& goal) const = 0;
  virtual bool IsGoalOpen(const LevelGoal& goal) const = 0;
  virtual bool CompleteWithVictory() const = 0;
};

}  // namespace mf
