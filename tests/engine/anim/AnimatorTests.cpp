/*
 * Drives Animator through whole state machines and checks which state it is in, how far into it,
 * and which clip events reached the object. Controllers come from JSON or are built in code, are
 * handed to an animator, and move only when the animation system is stepped, apart from Play,
 * which switches at once. Step sizes are picked so that exit times and event times fall at or
 * inside a step. The last test covers the errors for malformed controller JSON.
 */
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.hpp"
#include "engine/tween/JsonReadError.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

using namespace mf;
using mf::test::AnimTest;
using mf::test::Recorder;
using Calls = std::vector<std::string>;
using nlohmann::json;

namespace {
// Builds a new controller on each call: Idle loops until "die" is set, Die plays for half a
// second, and reaching its end leads to Gone, which has no clip. Exit times are fractions of the
// clip, so 1 means its end at 0.5 seconds.
std::shared_ptr<AnimatorController> Barrel() {
  return AnimatorController::FromJson(json::parse(R"({
    "clips": [
      {"name": "BarrelIdle", "length": 1, "loop": true},
      {"name": "BarrelObstaclePrepareToDie", "length": 0.5, "events": [{"time": 0.5, "method": "Dead"}]},
      {"name": "Unused", "length": 3}
    ],
    "states": [{"name": "Idle", "clip": "BarrelIdle"},
               {"name": "Die", "clip": "BarrelObstaclePrepareToDie"},
               {"name": "Gone"}],
    "transitions": [{"from": "Idle", "to": "Die", "trigger": "die"},
                    {"from": "Die", "to": "Gone", "exitTime": 1}]
  })"));
}
}  // namespace

TEST_F(AnimTest, AnimatorFollowsTriggersAndExitTimes) {
  auto& go = world.Create("barrel");
  auto& animator = go.AddComponent<Animator>();
  auto& recorder = go.AddComponent<Recorder>();
  animator.SetController(Barrel());
  EXPECT_EQ(animator.CurrentStateName(), "") << "the default state is entered on the first step";
  Animate(0.1f);
  EXPECT_TRUE(animator.IsInState("Idle"));
  // Three more rounds of the one-second loop; the only way out of Idle needs the trigger.
  Animate(3);
  EXPECT_TRUE(animator.IsInState("Idle")) << "no trigger, no change";

  static const int DieHash = Animator::StringToHash("die");
  animator.SetTrigger(DieHash);
  EXPECT_TRUE(animator.IsTriggerSet(DieHash));
  Animate(0.2f);
  EXPECT_TRUE(animator.IsInState("Die"));
  EXPECT_FALSE(animator.IsTriggerSet(DieHash)) << "a transition uses its trigger up";
  // The trigger is taken at the start of the step, so all 0.2 seconds count for Die: 0.2 / 0.5 =
  // 0.4.
  EXPECT_NEAR(animator.NormalizedTime(), 0.4f, 1e-5f) << "the new state gets the whole step";
  // This brings Die to 0.5 seconds, where its event and its exit time coincide. The event must
  // still be delivered although the state is left in the same step.
  Animate(0.3f);
  EXPECT_EQ(recorder.Calls, (Calls{"Dead"}));
  EXPECT_TRUE(animator.IsInState("Gone")) << "the exit time passes on to the next state";
  EXPECT_EQ(animator.CurrentStateHash(), Animator::StringToHash("Gone"));

  EXPECT_FLOAT_EQ(animator.ClipLength("BarrelObstaclePrepareToDie"), 0.5f);
  EXPECT_EQ(animator.ClipLength("Missing"), 0);
  ASSERT_NE(animator.FindClip("Unused"), nullptr);
  EXPECT_EQ(animator.Clips().size(), 3u);
}

TEST_F(AnimTest, TriggersWaitUntilUsedOrReset) {
  // The curtain: "Show" leaves for "Hidden" on "hide"; "Hidden" ignores the trigger.
  auto controller = AnimatorController::FromJson(json::parse(R"({
    "clips": [{"name": "CurtainShow", "length": 1, "events": [{"time": 0.5, "method": "Covered"}]}],
    "states": [{"name": "Hidden"}, {"name": "Show", "clip": "CurtainShow"}],
    "transitions": [{"from": "Show", "to": "Hidden", "trigger": "hide", "exitTime": 0.5}]
  })"));
  // Each pass makes its own object and animator, while both share one controller; trigger and
  // state must therefore belong to the animator, or the first pass would disturb the second.
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset before showing" : "stale trigger kept");
    auto& go = world.Create("curtain");
    auto& animator = go.AddComponent<Animator>();
    auto& recorder = go.AddComponent<Recorder>();
    animator.SetController(controller);
    Animate(0.1f);
    animator.SetTrigger("hide");
    // The trigger is offered to Hidden, which has no transition of its own, so it stays set and is
    // carried into Show unless it is reset.
    Animate(0.1f);
    EXPECT_TRUE(animator.IsInState("Hidden"));
    if (reset) animator.ResetTrigger("hide");
    animator.Play("Show");
    EXPECT_TRUE(animator.IsInState("Show")) << "Play switches at once";
    // The clip stands at 0.25, short of the exit time 0.5, and both conditions of the transition
    // must hold.
    Animate(0.25f);
    EXPECT_TRUE(animator.IsInState("Show")) << "the exit time holds the trigger back";
    Animate(0.5f);
    EXPECT_EQ(recorder.Calls, (Calls{"Covered"}));
    // At 0.75 the exit time has passed. With the stale trigger the curtain goes back to Hidden;
    // after a reset it is still in Show, since the clip lasts until 1.
    EXPECT_EQ(animator.IsInState("Show"), reset);
  }
}

TEST_F(AnimTest, AnyStateTransitionsAndCarriedTime) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddClip(std::make_shared<AnimationClip>("Rest", 1.f, true));
  controller->AddClip(std::make_shared<AnimationClip>("Hit", 1.f));
  controller->AddClip(std::make_shared<AnimationClip>("Back", 1.f));
  controller->AddState("Rest", "Rest");
  controller->AddState("Hit", "Hit");
  controller->AddState("Back", "Back");
  controller->AddTransition("*", "Hit", "hit");
  // An empty trigger name means that the exit time alone decides.
  controller->AddTransition("Hit", "Back", "", 0.5f);
  controller->AddTransition("*", "Rest", "", 0.9f);  // exit-time any-state: never into itself
  auto& go = world.Create("hammer");
  auto& animator = go.AddComponent<Animator>();
  animator.SetController(controller);

  Animate(0.1f);
  EXPECT_TRUE(animator.IsInState("Rest"));
  // Rest is at 1.6 by now, well past 0.9 of its loop, so the last "*" transition would have fired
  // if its target were not the current state.
  Animate(1.5f);
  EXPECT_TRUE(animator.IsInState("Rest")) << "an any-state transition without trigger never re-enters";
  animator.SetTrigger("hit");
  Animate(0.75f);
  EXPECT_TRUE(animator.IsInState("Back"));
  // Hit receives 0.75 seconds and is left at 0.5, so Back starts with the remaining 0.25 of its
  // one-second clip.
  EXPECT_NEAR(animator.NormalizedTime(), 0.25f, 1e-5f) << "time past the exit point carries over";
  animator.SetTrigger("hit");
  Animate(0.1f);
  EXPECT_TRUE(animator.IsInState("Hit"));
  animator.SetTrigger("hit");
  Animate(0.1f);
  EXPECT_TRUE(animator.IsInState("Hit"));
  // Hit had already run for 0.1; without re-entry it would now be at 0.2.
  EXPECT_NEAR(animator.NormalizedTime(), 0.1f, 1e-5f) << "a trigger re-enters the current state from any state";

  // A failed Play must leave the current state untouched.
  EXPECT_FALSE(animator.Play("Nowhere"));
  EXPECT_TRUE(animator.IsInState("Hit"));
}

TEST_F(AnimTest, InstantTransitionLoopsEndWithinAStep) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("A");
  controller->AddState("B");
  // With exit time 0 and no clips both transitions are due as soon as their state is entered, so A
  // and B could hand over to each other forever. Returning from Animate is the main thing tested;
  // which of the two states is current at the end is left open.
  controller->AddTransition("A", "B", "", 0);
  controller->AddTransition("B", "A", "", 0);
  auto& go = world.Create("loop");
  auto& animator = go.AddComponent<Animator>();
  animator.SetController(controller);
  Animate(0.1f);
  Animate(0.1f);
  EXPECT_FALSE(animator.CurrentStateName().empty());
}

TEST_F(AnimTest, ReEnablingRestartsFromTheDefaultState) {
  auto& go = world.Create("barrel");
  auto& animator = go.AddComponent<Animator>();
  animator.SetController(Barrel());
  Animate(0.1f);
  animator.Play("Gone");
  animator.SetEnabled(false);
  // A disabled animator is not stepped but keeps its state. The restart shows up in the first step
  // after enabling.
  Animate(1);
  EXPECT_TRUE(animator.IsInState("Gone"));
  animator.SetEnabled(true);
  Animate(0.1f);
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimTest, StateNameHashes) {
  // Character literals and strings must hash alike, because triggers and states can be given as a
  // stored hash or by name. Case counts, so "Show" and "show" are different states.
  EXPECT_EQ(Animator::StringToHash("Show"), Animator::StringToHash(std::string("Show")));
  EXPECT_NE(Animator::StringToHash("Show"), Animator::StringToHash("show"));
  EXPECT_NE(Animator::StringToHash("hide"), Animator::StringToHash("die"));

  // An animator that belongs to no object and has no controller must still answer queries with
  // empty results.
  Animator detached;
  EXPECT_EQ(detached.ClipLength("Anything"), 0) << "no controller, no clips";
  EXPECT_TRUE(detached.Clips().empty());
  EXPECT_FALSE(detached.Play("Show"));
}

// Each row holds the input, the exact pointer expected and a phrase that must occur in the
// message. References between parts are checked too: a state naming an unknown clip, or a
// transition naming an unknown state, is reported at the member holding the name.
TEST(AnimatorController, BadJsonNamesThePointer) {
  struct Case {
    const char* Text;
    const char* Pointer;
    const char* Says;
  };
  const Case cases[] = {
      {R"({"states": [{"name": "A", "clip": "Nope"}]})", "/c/states/0/clip", "no clip named \"Nope\""},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/c/states/1/name", "no other state"},
      {R"({"states": [{"clip": "x"}]})", "/c/states/0", "\"name\""},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/c/defaultState", "no state named \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "t"}]})",
       "/c/transitions/0/to", "no state named \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "X", "to": "A", "trigger": "t"}]})",
       "/c/transitions/0/from", "any state"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "/c/transitions/0",
       "\"trigger\", an \"exitTime\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "exitTime": -1}]})",
       "/c/transitions/0/exitTime", "0 or more"},
      {R"({"clips": [{"name": "A", "length": "x"}]})", "/c/clips/0/length", "a number"},
      {R"([])", "/c", "animator controller"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      AnimatorController::FromJson(json::parse(c.Text), "/c");
      ADD_FAILURE() << "accepted";
    } catch (const JsonReadError& e) {
      EXPECT_EQ(e.Pointer(), c.Pointer);
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
    }
  }
  auto controller = AnimatorController::FromJson(
      json::parse(R"({"states": [{"name": "A"}, {"name": "B"}], "defaultState": "B"})"));
  // The named default wins over the listing order; without one, as in Barrel(), the first state
  // listed is entered.
  EXPECT_EQ(controller->DefaultState()->Name, "B");
}
