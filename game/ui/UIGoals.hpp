#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Tween.hpp"
#include "game/content/BounceConfiguration.hpp"
#include "game/flow/GoalsView.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class Button;
class Level;
class UIGoalEntry;
struct LevelGoal;

// The goals panel of play: one row per goal of the current level, bouncing on every
// progress update, and the target point of the goal trails that fly from the field.
class UIGoals : public TweenAnimatedUIElement, public GoalsView {
public:
  // [SECTION] Design-time values
  void SetButton(Button* button);
  // The rows; their number limits the goals a level can show.
  void SetUIGoalEntries(std::vector<ObjectRef<UIGoalEntry>> entries) { _uiGoalEntries = std::move(entries); }
  void SetBounceConfiguration(const BounceConfiguration& bounce) { _bounceConfiguration = bounce; }

  // Rebuilds the rows for the current level (when the goals flag allows the panel at all),
  // then shows the panel.
  void Show() override;
  void Hide() override;

  // Called by the level each time a goal's count grows. A goal without a row changes
  // nothing, not even the bounce.
  void UpdateProgress(const LevelGoal& levelGoal, int completeAmount) override;
  // Screen point (pixels, origin top-left) of the goal's row: where its trails fly. A goal
  // without a row aims at the panel itself.
  glm::vec2 GoalPosition(const LevelGoal& goal);

  // Connects the goals panel as the field's goal trails' target: trails take their goal's colour and
  // a goal icon flies beside each one. Also registers the trail and icon templates that
  // content names, unless the game registered its own.
  static void ConnectTrails();

  bool Initialized() const { return _initialized; }
  // The row showing the goal, or null.
  UIGoalEntry* EntryOf(const LevelGoal& goal) const;
  Tween BounceTween() const { return _bounceTween; }

private:
  void SetUpRows(const Level& level);

  ObjectRef<Button> _button;
  std::vector<ObjectRef<UIGoalEntry>> _uiGoalEntries;
  BounceConfiguration _bounceConfiguration;
  bool _initialized = false;
  // Goals are keys by identity: two goals with equal content are two keys.
  std::vector<std::pair<const LevelGoal*, ObjectRef<UIGoalEntry>>> _goalsToUIEntries;
  Tween _bounceTween;
  Subscription _buttonClick;
};

}  // namespace mf
