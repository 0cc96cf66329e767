#pragma once

namespace mf {

struct LevelGoal;

// The goals panel as the level updates it when a goal's count changes. The screen
// implements it; the level finds it among the UI manager's elements.
class GoalsView {
public:
  virtual ~GoalsView() = default;
  virtual void UpdateProgress(const LevelGoal& levelGoal, int completeAmount) = 0;
};

}  // namespace mf
