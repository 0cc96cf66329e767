/*
 * Runs the state machine one step at a time in Advance: enter a pending default state, take the
 * transitions that are ready, run the clip and send its events, then look for transitions again.
 * Each Enter bumps _generation, which makes Dispatch drop the remaining events of the state left
 * behind. Moving asks FindTransition too, so an animator with a finished clip can rest, and
 * SetTrigger, Play and SetController call Wake to bring it back.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cstdint>

namespace mf {

namespace {
// Enough for authored chains of exit-time states; stops a loop of instant transitions.
constexpr int MaxTransitionsPerStep = 8;
}  // namespace

int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    // Without the cast, bytes above 127 could sign-extend and change the upper bits of the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  // The state belongs to the previous controller, which may just have been released, so the
  // pointer must not survive. Triggers already set are kept.
  _state = nullptr;
  _playback.Stop();
  _pendingDefault = true;
  ++_generation;
  Wake();
}

void Animator::OnEnable() {
  AnimationPlayer::OnEnable();
  _pendingDefault = true;
}

void Animator::SetTrigger(int hash) {
  if (!IsTriggerSet(hash)) _triggers.push_back(hash);
  Wake();
}

void Animator::ResetTrigger(int hash) { std::erase(_triggers, hash); }

bool Animator::IsTriggerSet(int hash) const {
  return std::find(_triggers.begin(), _triggers.end(), hash) != _triggers.end();
}

bool Animator::Play(int stateHash, float normalizedTime) {
  if (!_controller) return false;
  const auto* state = _controller->FindState(stateHash);
  if (!state) return false;
  float length = state->Clip ? state->Clip->Length() : 0.f;
  Enter(state, std::max(normalizedTime, 0.f) * length);
  // Otherwise the next Advance would enter the default state over the one just chosen.
  _pendingDefault = false;
  SetAmbient(false);
  Wake();
  return true;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  return _state ? _state->Name : none;
}

float Animator::NormalizedTime() const {
  if (!_state) return 0;
  return _state->Clip ? _playback.NormalizedTime() : 1.f;
}

const std::vector<std::shared_ptr<const AnimationClip>>& Animator::Clips() const {
  static const std::vector<std::shared_ptr<const AnimationClip>> none;
  return _controller ? _controller->Clips() : none;
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
  return _controller ? _controller->FindClip(name) : nullptr;
}

float Animator::ClipLength(std::string_view name) const {
  const AnimationClip* clip = FindClip(name);
  return clip ? clip->Length() : 0.f;
}

void Animator::Enter(const AnimatorController::State* state, float time) {
  ++_generation;
  _state = state;
  if (state->Clip)
    _playback.Start(state->Clip, Owner(), time);
  else
    _playback.Stop();
}

bool Animator::Satisfied(const AnimatorController::Transition& t) const {
  if (t.Trigger && !IsTriggerSet(*t.Trigger)) return false;
  // A state without a clip reports 1, so an exit time of 1 or less is reached at once.
  if (t.ExitTime && NormalizedTime() < *t.ExitTime) return false;
  return true;
}

bool Animator::Ambient() const {
  // A switch about to happen is not decoration: it is drawn in full.
  if (_pendingDefault || !_state || FindTransition()) return false;
  return AnimationPlayer::Ambient() || _state->Ambient;
}

bool Animator::Moving() const {
  if (!_controller) return false;
  if (_pendingDefault) return true;
  return _state && (_playback.Running() || FindTransition() != nullptr);
}

// Needs a controller and a current state; callers check both first. It leaves the trigger set, so
// Moving and Ambient can ask without using it up.
const AnimatorController::Transition* Animator::FindTransition() const {
  const auto& transitions = _controller->Transitions();
  for (auto& t : transitions)
    if (!t.From && (t.To != _state->Hash || t.Trigger) && Satisfied(t)) return &t;
  for (auto& t : transitions)
    if (t.From && *t.From == _state->Hash && Satisfied(t)) return &t;
  return nullptr;
}

bool Animator::Run(float delta) {
  if (!_state->Clip) return true;
  auto clip = _playback.Clip();  // keeps the events alive while handlers change the state
  std::vector<const ClipEvent*> events;
  _playback.Advance(delta * _state->Speed, events);
  if (events.empty()) return true;
  // Taken before the handlers run, because no member may be read once one of them has destroyed
  // the animator.
  std::shared_ptr<Life> life = LifeToken();
  Dispatch(events, _generation);
  return life->Alive;
}

void Animator::Advance(float delta) {
  if (!_controller) return;
  if (_pendingDefault) {
    _pendingDefault = false;
    if (const auto* state = _controller->DefaultState()) Enter(state, 0);
  }
  if (!_state) return;

  // One budget covers both loops, so a step takes at most 8 transitions in all.
  int budget = MaxTransitionsPerStep;
  // Triggers set since the last step switch first, so the new state gets this whole step.
  while (budget > 0) {
    const auto* t = FindTransition();
    if (!t) break;
    --budget;
    if (t->Trigger) ResetTrigger(*t->Trigger);
    Enter(_controller->FindState(t->To), 0);
  }

  if (!Run(delta)) return;

  // A handler may have called SetController, which clears _state, so it is tested again.
  while (budget > 0 && _state) {
    const auto* t = FindTransition();
    if (!t) break;
    --budget;
    // Time past the exit point carries into the next state.
    float carry = 0;
    // Worked out before Enter restarts the playback. With exit time 0.5, a 0.6 s clip, playback at
    // 0.4 s and speed 2, the excess is 0.4 - 0.3 = 0.1 clip seconds, or 0.05 s of step time. Run
    // then applies the next state's own speed.
    if (t->ExitTime && _state->Clip && _state->Speed > 0)
      carry = std::max(0.f, _playback.Time() - *t->ExitTime * _state->Clip->Length()) / _state->Speed;
    if (t->Trigger) ResetTrigger(*t->Trigger);
    Enter(_controller->FindState(t->To), 0);
    if (carry > 0 && !Run(carry)) return;
  }
}

}  // namespace mf
