#pragma once
#include <glm/vec2.hpp>
#include <optional>

#include "engine/tween/Ease.hpp"
#include "game/services/NotConnected.hpp"

namespace mf {

class GameObject;
struct LevelGoal;

// What the goals panel adds to the field's goal trails: where a trail flies, its colour,
// and the goal icon that flies beside it.
class GoalTrailService {
public:
  virtual ~GoalTrailService() = default;
  // Screen point (pixels, origin top-left) of the goal's row; none when no panel is shown.
  virtual std::optional<glm::vec2> GoalPosition(const LevelGoal& goal) = 0;
  // Gives a freshly spawned trail effect its goal's colour.
  virtual void ColorTrail(GameObject& trail, const LevelGoal& goal) = 0;
  // A goal icon from the trail's start to the target over the flight.
  virtual void LaunchIcon(const LevelGoal& goal, glm::vec2 fromScreen, glm::vec2 toScreen, float depth,
                          float duration, Ease ease) = 0;
};

class NullGoalTrails : public GoalTrailService {
public:
  std::optional<glm::vec2> GoalPosition(const LevelGoal&) override {
    _note.Say();
    return std::nullopt;
  }
  void ColorTrail(GameObject&, const LevelGoal&) override { _note.Say(); }
  void LaunchIcon(const LevelGoal&, glm::vec2, glm::vec2, float, float, Ease) override { _note.Say(); }

private:
  NotConnected _note{"goal trails: no goals panel connected; trails fly uncoloured to the top of the screen"};
};

}  // namespace mf
