/*
 * Holds the clips, states and transitions that an Animator runs, built by the Add methods or by
 * FromJson. States and triggers are matched by the hash of their name, clips by the name itself.
 * Order matters while building: a clip comes before the states that play it, and a state before
 * the transitions into it. FromJson reads the sections in that order and throws on bad data before
 * it reaches the assertions of the Add methods. FindState and DefaultState return pointers into
 * the controller, so whoever keeps one must keep the controller alive.
 */
#include "engine/anim/AnimatorController.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.hpp"
#include "engine/core/Assert.hpp"
#include "engine/tween/JsonReadError.hpp"

namespace mf {

namespace {
// Code may pass "" or "*". From JSON only "*" arrives, since String refuses an empty value.
bool IsAny(std::string_view from) { return from.empty() || from == "*"; }

std::string String(const nlohmann::json& j, const std::string& pointer) {
  // The type test must come first, as get_ref throws the library's own error when the value is not
  // a string.
  if (!j.is_string() || j.get_ref<const std::string&>().empty())
    throw JsonReadError(pointer, "expected a non-empty string");
  return j.get<std::string>();
}

float Number(const nlohmann::json& j, const std::string& pointer) {
  if (!j.is_number()) throw JsonReadError(pointer, "expected a number");
  double v = j.get<double>();
  // Refusing negative numbers keeps -1 free to mean "no exit time" in FromJson.
  if (!std::isfinite(v) || v < 0 || v > 1e6) throw JsonReadError(pointer, "expected a number of 0 or more");
  return static_cast<float>(v);
}

const nlohmann::json* Field(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}
}  // namespace

void AnimatorController::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  for (auto& c : _clips)
    if (c->Name() == clip->Name()) {
      // Replaces the clip in place, so the list keeps its order. States added earlier hold their
      // own reference and go on playing the old clip.
      c = std::move(clip);
      return;
    }
  _clips.push_back(std::move(clip));
}

// The pointer stays valid only while the controller holds the clip; AddClip with the same name can
// release it.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const { return FindClipShared(name).get(); }

std::shared_ptr<const AnimationClip> AnimatorController::FindClipShared(std::string_view name) const {
  for (auto& c : _clips)
    if (c->Name() == name) return c;
  return nullptr;
}

// Marks states that already exist, so it has to follow AddState; an unknown name changes nothing.
void AnimatorController::SetAmbient(std::string_view name) {
  for (State& state : _states)
    if (state.Name == name) state.Ambient = true;
}

void AnimatorController::AddState(const std::string& name, std::string_view clip, float speed) {
  // Compares hashes, so two different names with the same hash clash as well.
  MF_ASSERT(!FindState(Animator::StringToHash(name)), "state names must be unique in a controller");
  State state;
  state.Name = name;
  state.Hash = Animator::StringToHash(name);
  if (!clip.empty()) {
    state.Clip = FindClipShared(clip);
    MF_ASSERT(state.Clip, "add the clip to the controller before a state that plays it");
  }
  // Negative, NaN and infinite speeds become 0: the state can be entered, but its clip stands
  // still.
  state.Speed = std::isfinite(speed) && speed > 0 ? speed : 0.f;
  _states.push_back(std::move(state));
}

void AnimatorController::AddTransition(std::string_view from, std::string_view to, std::string_view trigger,
                                       float exitTime) {
  Transition t;
  // An unset From is what makes Animator::FindTransition treat the transition as coming from any
  // state.
  if (!IsAny(from)) t.From = Animator::StringToHash(from);
  t.To = Animator::StringToHash(to);
  if (!trigger.empty()) t.Trigger = Animator::StringToHash(trigger);
  // A negative value means no exit time, while 0 is a real one that is reached as soon as the
  // state is entered.
  if (exitTime >= 0) t.ExitTime = exitTime;
  MF_ASSERT(t.Trigger || t.ExitTime, "a transition needs a trigger or an exit time");
  MF_ASSERT(FindState(t.To), "add the target state before the transition");
  _transitions.push_back(t);
}

// An unknown name leaves the default as it was.
void AnimatorController::SetDefaultState(std::string_view name) {
  int hash = Animator::StringToHash(name);
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].Hash == hash) _defaultState = i;
}

const AnimatorController::State* AnimatorController::FindState(int hash) const {
  for (auto& s : _states)
    if (s.Hash == hash) return &s;
  return nullptr;
}

const AnimatorController::State* AnimatorController::DefaultState() const {
  // Null when there are no states; Animator::Advance then does nothing further.
  return _defaultState < _states.size() ? &_states[_defaultState] : nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 const std::string& pointer) {
  if (!json.is_object()) throw JsonReadError(pointer, "expected an animator controller {\"clips\", \"states\", ...}");
  auto controller = std::make_shared<AnimatorController>();

  if (auto* clips = Field(json, "clips"))
    for (auto& clip : AnimationClip::ListFromJson(*clips, pointer + "/clips")) controller->AddClip(clip);

  if (auto* states = Field(json, "states")) {
    if (!states->is_array()) throw JsonReadError(pointer + "/states", "expected an array of states");
    for (size_t i = 0; i < states->size(); ++i) {
      std::string p = pointer + "/states/" + std::to_string(i);
      const auto& s = (*states)[i];
      if (!s.is_object() || !s.contains("name")) throw JsonReadError(p, "expected a state {\"name\", \"clip\"}");
      std::string name = String(s["name"], p + "/name");
      if (controller->FindState(Animator::StringToHash(name)))
        throw JsonReadError(p + "/name", "expected a state name no other state has (\"" + name + "\" again)");
      // Stays empty only when the field is absent, which makes a state without a clip.
      std::string clip;
      if (auto* c = Field(s, "clip")) {
        clip = String(*c, p + "/clip");
        if (!controller->FindClip(clip)) throw JsonReadError(p + "/clip", "no clip named \"" + clip + "\" in /clips");
      }
      float speed = 1;
      if (auto* sp = Field(s, "speed")) speed = Number(*sp, p + "/speed");
      controller->AddState(name, clip, speed);
    }
  }

  // Read after the states, because the name must already be found among them.
  if (auto* def = Field(json, "defaultState")) {
    std::string name = String(*def, pointer + "/defaultState");
    if (!controller->FindState(Animator::StringToHash(name)))
      throw JsonReadError(pointer + "/defaultState", "no state named \"" + name + "\"");
    controller->SetDefaultState(name);
  }

  if (auto* transitions = Field(json, "transitions")) {
    if (!transitions->is_array()) throw JsonReadError(pointer + "/transitions", "expected an array of transitions");
    // Authored order is kept, and it decides which transition wins when several are ready.
    for (size_t i = 0; i < transitions->size(); ++i) {
      std::string p = pointer + "/transitions/" + std::to_string(i);
      const auto& t = (*transitions)[i];
      if (!t.is_object() || !t.contains("from") || !t.contains("to"))
        throw JsonReadError(p, "expected a transition {\"from\", \"to\", \"trigger\" and/or \"exitTime\"}");
      std::string from = String(t["from"], p + "/from");
      if (!IsAny(from) && !controller->FindState(Animator::StringToHash(from)))
        throw JsonReadError(p + "/from", "no state named \"" + from + "\" (\"*\" means any state)");
      std::string to = String(t["to"], p + "/to");
      if (!controller->FindState(Animator::StringToHash(to)))
        throw JsonReadError(p + "/to", "no state named \"" + to + "\"");
      std::string trigger;
      if (auto* tr = Field(t, "trigger")) trigger = String(*tr, p + "/trigger");
      // Stands for an absent field: with a trigger it means the transition does not wait for the
      // clip, and without one the check below throws.
      float exitTime = -1;
      if (auto* e = Field(t, "exitTime")) exitTime = Number(*e, p + "/exitTime");
      if (trigger.empty() && exitTime < 0) throw JsonReadError(p, "expected a \"trigger\", an \"exitTime\" or both");
      controller->AddTransition(from, to, trigger, exitTime);
    }
  }
  return controller;
}

}  // namespace mf
