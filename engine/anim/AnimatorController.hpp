#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.hpp"

namespace mf {

// The authored state machine an Animator runs: clips, states (each playing one clip or
// none), and transitions on a trigger and/or at an exit time. Shared, read-only, by every
// Animator that uses it. State and trigger names are compared by Animator::StringToHash.
//
// JSON:
//   {
//     "clips": [ <clip, see AnimationClip>, ... ],
//     "states": [{"name": "Idle", "clip": "BarrelIdle", "speed": 1},
//                {"name": "Die", "clip": "BarrelObstaclePrepareToDie"}, {"name": "Gone"}],
//     "defaultState": "Idle",                         optional; default: the first state
//     "transitions": [
//       {"from": "Idle", "to": "Die", "trigger": "die"},
//       {"from": "*", "to": "Die", "trigger": "die"},   "*" = from any state
//       {"from": "Die", "to": "Gone", "exitTime": 1}    normalized time of "from"
//     ]
//   }
// A transition needs a trigger, an exit time or both. Switching is instant (no blending).
// Errors (unknown clip or state, duplicate names, missing fields) throw JsonReadError
// naming the JSON pointer.
class AnimatorController {
public:
  struct State {
    std::string Name;
    int Hash = 0;
    std::shared_ptr<const AnimationClip> Clip;  // may be empty: the state only waits
    float Speed = 1;
    bool Ambient = false;  // idle decoration: may be drawn at the main loop's lower rate
  };
  struct Transition {
    std::optional<int> From;  // empty: any state
    int To = 0;
    std::optional<int> Trigger;
    std::optional<float> ExitTime;
  };

  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, const std::string& pointer = "");

  // A clip of the same name is replaced.
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  // `clip` names a clip added before ("" for none). The first state added is the default.
  void AddState(const std::string& name, std::string_view clip = "", float speed = 1);
  // `from` "" or "*" means any state; `trigger` "" means none; exitTime < 0 means none.
  void AddTransition(std::string_view from, std::string_view to, std::string_view trigger,
                     float exitTime = -1);
  void SetDefaultState(std::string_view name);
  // Marks a state's motion as idle decoration (a slow spin while nothing happens).
  void SetAmbient(std::string_view state);

  const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }
  const AnimationClip* FindClip(std::string_view name) const;
  std::shared_ptr<const AnimationClip> FindClipShared(std::string_view name) const;
  const std::vector<State>& States() const { return _states; }
  const State* FindState(int hash) const;
  const State* DefaultState() const;
  const std::vector<Transition>& Transitions() const { return _transitions; }

private:
  std::vector<std::shared_ptr<const AnimationClip>> _clips;
  std::vector<State> _states;
  std::vector<Transition> _transitions;
  size_t _defaultState = 0;
};

}  // namespace mf
