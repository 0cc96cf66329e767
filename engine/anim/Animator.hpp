#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPlayer.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/ClipPlayback.hpp"

namespace mf {

// Runs an AnimatorController on its object. In each animation step: transitions whose
// trigger is set (and whose exit time, if any, is reached) switch the state; the state's
// clip advances, writes its tracks and sends its events; then transitions are checked again
// (time beyond an exit time carries into the next state). Any-state transitions are checked
// before the current state's, each list in authored order; an any-state transition into
// the current state is taken only on a trigger. A trigger stays set until a transition
// uses it or ResetTrigger. When the animator becomes active and enabled again it restarts
// from the default state.
class Animator : public AnimationPlayer {
public:
  // Stable 32-bit hash (FNV-1a) of a state or trigger name; keep it in a static.
  static int StringToHash(std::string_view name);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return _controller.get(); }

  void SetTrigger(int hash);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  bool IsTriggerSet(int hash) const;
  void ClearTriggers() { _triggers.clear(); }

  // Switches to the state at once, from `normalizedTime` of its clip. False and nothing
  // changes when the controller has no such state.
  bool Play(int stateHash, float normalizedTime = 0);
  bool Play(std::string_view stateName, float normalizedTime = 0) { return Play(StringToHash(stateName), normalizedTime); }

  // 0 and "" before the first step.
  int CurrentStateHash() const { return _state ? _state->Hash : 0; }
  const std::string& CurrentStateName() const;
  bool IsInState(int hash) const { return _state && _state->Hash == hash; }
  bool IsInState(std::string_view name) const { return IsInState(StringToHash(name)); }
  // Time in the state over its clip's length (grows past 1 on loops; 1 without a clip).
  float NormalizedTime() const;

  // The controller's clips; the first clip whose name equals `name`, its length (0 when
  // there is none).
  const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const;
  const AnimationClip* FindClip(std::string_view name) const;
  float ClipLength(std::string_view name) const;

  void Advance(float delta) override;
  // Playing its state's clip, or a transition is ready to switch at the next step.
  bool Moving() const override;
  // Also while its state is marked ambient in the controller.
  bool Ambient() const override;

protected:
  // Each time it becomes active and enabled: restarts from the default state at the next
  // step. Must not sample the clip itself (that is the animation step's job).
  void OnEnable() override;

private:
  void Enter(const AnimatorController::State* state, float time);
  const AnimatorController::Transition* FindTransition() const;
  bool Satisfied(const AnimatorController::Transition& t) const;
  // Advances the state's clip and sends its events; false when the animator was destroyed.
  bool Run(float delta);

  std::shared_ptr<const AnimatorController> _controller;
  const AnimatorController::State* _state = nullptr;
  std::vector<int> _triggers;
  ClipPlayback _playback;
  bool _pendingDefault = true;
};

}  // namespace mf
