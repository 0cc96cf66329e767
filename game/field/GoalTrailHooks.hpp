#pragma once
#include <functional>
#include <optional>
#include <glm/vec2.hpp>

#include "engine/tween/Ease.hpp"

namespace mf {

class GameObject;
struct LevelGoal;

// What the goals panel adds to the field's goal trails: the colouring of a trail and the
// flying goal icon. The goals panel plugs in here; without it the trails fly uncoloured and
// no icon flies.
class GoalTrailHooks {
public:
  // UIGoals.GoalPosition(goal): the screen point a trail of this goal flies to; none when
  // no goals panel is shown.
  static inline std::function<std::optional<glm::vec2>(const LevelGoal& goal)> GoalPosition;
  // GoalTrailVfx.UpdateMaterialColor(goal) on a freshly spawned trail effect.
  static inline std::function<void(GameObject& trail, const LevelGoal& goal)> ColorTrail;
  // UIGoalInWorldIcon from the start's screen point to the target over the flight.
  static inline std::function<void(const LevelGoal& goal, glm::vec2 fromScreen, glm::vec2 toScreen, float depth,
                                   float duration, Ease ease)>
      LaunchIcon;
};

}  // namespace mf
