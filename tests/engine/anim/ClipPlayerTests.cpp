/*
 * Exercises ClipPlayer: when clip events are delivered, how Play, Stop and looping affect them,
 * and how tracks write to the object tree. Tests add clips, call Play, and then step the animation
 * system, which is where time passes and events fire. Several tests act from inside an event
 * handler, by playing another clip or clearing the world, since the player and the system must
 * cope with such changes in the middle of a step.
 */
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/ClipPlayer.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

using namespace mf;
using mf::test::AnimTest;
using mf::test::Fader;
using mf::test::Recorder;
using Calls = std::vector<std::string>;

namespace {
// Makes a clip with events and no tracks, for tests that look only at timing.
AnimationClip Clip(std::string name, float length, std::vector<std::pair<float, std::string>> events,
                   bool loop = false) {
  AnimationClip clip(std::move(name), length, loop);
  for (auto& [t, m] : events) clip.AddEvent(t, m);
  return clip;
}
// Compares component by component, so each one may be off by up to 1e-4.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
}  // namespace

TEST_F(AnimTest, ClipEventsFireAtTheirTimeOnce) {
  auto& go = world.Create("coin");
  auto& player = go.AddComponent<ClipPlayer>();
  auto& recorder = go.AddComponent<Recorder>();
  Calls elsewhere;
  Subscription sub = player.EventFired.Subscribe([&](const std::string& m) { elsewhere.push_back(m); });
  player.AddClip(Clip("Flip", 1, {{0, "Begin"}, {0.5f, "OnMiddleFlip"}, {1, "End"}}));

  EXPECT_TRUE(player.Play("Flip"));
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_TRUE(recorder.Calls.empty()) << "events fire in the animation step, not in Play";
  // Steps of 0.25 end at 0.25, 0.5, 0.75, 1 and 1.25. The event at 0 comes with the first step,
  // and one lying exactly on the end of a step, as at 0.5 and 1, belongs to that step and is not
  // repeated in the next.
  const Calls expected[] = {{"Begin"}, {"Begin", "OnMiddleFlip"}, {"Begin", "OnMiddleFlip"},
                            {"Begin", "OnMiddleFlip", "End"}, {"Begin", "OnMiddleFlip", "End"}};
  for (auto& after : expected) {
    Animate(0.25f);
    EXPECT_EQ(recorder.Calls, after);
  }
  EXPECT_EQ(elsewhere, recorder.Calls) << "subscribers elsewhere hear the same events";
  EXPECT_FALSE(player.IsPlaying());
  // The name of the clip remains after it has ended; IsPlaying is what tells the two apart.
  EXPECT_EQ(player.CurrentClip(), "Flip");
}

TEST_F(AnimTest, PlayReplacesThePreviousClip) {
  auto& go = world.Create("coin");
  auto& player = go.AddComponent<ClipPlayer>();
  auto& recorder = go.AddComponent<Recorder>();
  player.AddClip(Clip("Tap", 1, {{0, "TapStart"}, {0.5f, "TapMiddle"}}));
  player.AddClip(Clip("Spawn", 0.4f, {{0.2f, "Landed"}}));
  EXPECT_FLOAT_EQ(player.ClipLength("Spawn"), 0.4f);
  EXPECT_EQ(player.ClipLength("Missing"), 0) << "a missing clip has no length";

  player.Play("Tap");
  Animate(0.25f);
  player.Play("Spawn");
  // Spawn ends at 0.4 within this step. Tap had reached 0.25, so its event at 0.5 was still to
  // come and is dropped with it.
  Animate(1);
  EXPECT_EQ(recorder.Calls, (Calls{"TapStart", "Landed"})) << "the replaced clip sends nothing more";

  EXPECT_FALSE(player.Play("Missing"));
  EXPECT_EQ(player.CurrentClip(), "Spawn") << "playing an unknown clip changes nothing";
  player.Play("Tap");
  Animate(0.1f);
  // Playing the current clip again goes back to time 0, so the event there is due a second time.
  player.Play("Tap");
  Animate(0.1f);
  EXPECT_EQ(recorder.Calls, (Calls{"TapStart", "Landed", "TapStart", "TapStart"})) << "Play restarts";

  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  Animate(1);
  // Tap was stopped at 0.1; a step of one second would have reached "TapMiddle" at 0.5.
  EXPECT_EQ(recorder.Calls.size(), 4u);
}

TEST_F(AnimTest, HandlerThatPlaysAnotherClipCutsTheRestOff) {
  auto& go = world.Create("coin");
  auto& player = go.AddComponent<ClipPlayer>();
  auto& recorder = go.AddComponent<Recorder>();
  player.AddClip(Clip("A", 1, {{0.1f, "a1"}, {0.2f, "a2"}}));
  player.AddClip(Clip("B", 1, {{0, "b0"}}));
  // Calls back into the player while it is still delivering the events of clip A.
  recorder.Then = [&](std::string_view m) {
    if (m == "a1") player.Play("B");
  };
  player.Play("A");
  // The step spans both events of A, yet "a2" is lost because "a1" replaced the clip. The new clip
  // does not use up the rest of the step either: "b0", though at time 0, waits for the next one.
  Animate(0.5f);
  EXPECT_EQ(recorder.Calls, (Calls{"a1"}));
  Animate(0.1f);
  EXPECT_EQ(recorder.Calls, (Calls{"a1", "b0"}));
}

TEST_F(AnimTest, LoopingClipsRepeatTheirEvents) {
  auto& go = world.Create("idle");
  auto& player = go.AddComponent<ClipPlayer>();
  auto& recorder = go.AddComponent<Recorder>();
  player.AddClip(Clip("Idle", 0.5f, {{0.25f, "Tick"}}, true));
  player.Play("Idle");
  // One step may cover several rounds, and each round delivers its own event.
  Animate(1.3f);
  EXPECT_EQ(recorder.Calls.size(), 3u) << "at 0.25, 0.75 and 1.25";
  // The total is now 1.5, the end of the third round; the next event would be at 1.75.
  Animate(0.2f);
  EXPECT_EQ(recorder.Calls.size(), 3u);
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(AnimTest, TracksDriveTheHierarchy) {
  auto& root = world.Create("coin");
  auto& face = world.Create("Face", &root.GetTransform());
  auto& number = world.Create("Number", &face.GetTransform());
  auto& fader = number.AddComponent<Fader>();
  auto& player = root.AddComponent<ClipPlayer>();
  // Paths are relative to the player's object, and an empty path means that object itself. The
  // last two tracks have nothing to write to, as there is no "Missing" child and Face has no
  // opacity component; they must not keep the others from working.
  player.AddClip(AnimationClip::FromJson(nlohmann::json::parse(R"({
    "name": "Show", "length": 1,
    "tracks": [
      {"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]},
      {"path": "Face", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 90]]]},
      {"path": "Face/Number", "property": "localScale", "keys": [[0, [0, 0, 0]], [0.5, [2, 2, 2]]]},
      {"path": "Face/Number", "property": "opacity", "keys": [[0, 0], [1, 1]]},
      {"path": "Face/Missing", "property": "opacity", "keys": [[0, 0], [1, 1]]},
      {"path": "Face", "property": "opacity", "keys": [[0, 0], [1, 1]]}
    ]})")));
  player.Play("Show");
  // A quarter of the way the position is 2 * 0.25 = 0.5 and the angle 90 * 0.25 = 22.5. The scale
  // has its last key at 0.5, so it is half-way to 2, which is 1.
  Animate(0.25f);
  EXPECT_TRUE(Near(root.GetTransform().LocalPosition(), {0, 0.5f, 0}));
  EXPECT_TRUE(Near(face.GetTransform().LocalEulerAngles(), {0, 0, 22.5f}));
  EXPECT_TRUE(Near(number.GetTransform().LocalScale(), glm::vec3(1)));
  EXPECT_FLOAT_EQ(fader.Value, 0.25f);
  // Runs far past the end, so the final values must still be written even though no step lands on
  // time 1.
  Animate(5);
  EXPECT_TRUE(Near(root.GetTransform().LocalPosition(), {0, 2, 0})) << "the clip holds its last pose";
  EXPECT_TRUE(Near(number.GetTransform().LocalScale(), glm::vec3(2)));
  EXPECT_FLOAT_EQ(fader.Value, 1);
  // Moves the object by hand after the end, to show that other code has control of it again.
  root.GetTransform().SetLocalPosition({7, 7, 7});
  Animate(1);
  EXPECT_TRUE(Near(root.GetTransform().LocalPosition(), {7, 7, 7})) << "a finished clip writes nothing more";
}

TEST_F(AnimTest, OnlyActiveEnabledPlayersAdvance) {
  auto& go = world.Create("coin");
  auto& player = go.AddComponent<ClipPlayer>();
  auto& recorder = go.AddComponent<Recorder>();
  player.AddClip(Clip("A", 1, {{0.5f, "Half"}}));
  player.Play("A");
  player.SetEnabled(false);
  // Had time passed here or in the inactive step below, the event at 0.5 would have been recorded.
  // The clip waits at 0 through both and goes on from there without another Play.
  Animate(1);
  EXPECT_TRUE(recorder.Calls.empty());
  player.SetEnabled(true);
  go.SetActive(false);
  Animate(1);
  EXPECT_TRUE(recorder.Calls.empty());
  go.SetActive(true);
  Animate(1);
  EXPECT_EQ(recorder.Calls, (Calls{"Half"}));
}

TEST_F(AnimTest, HandlerMayDestroyEverything) {
  auto& go = world.Create("coin");
  auto& player = go.AddComponent<ClipPlayer>();
  auto& recorder = go.AddComponent<Recorder>();
  player.AddClip(Clip("A", 1, {{0.1f, "first"}, {0.2f, "second"}}));
  int calls = 0;
  // Clears the world from within the delivery, taking the player, the recorder and their object
  // with it. The counter is a local of the test, so it can still be read afterwards.
  recorder.Then = [&](std::string_view) {
    ++calls;
    world.Clear();
  };
  player.Play("A");
  Animate(1);
  // Both events lie within the step, but the second has no receiver left and must not be sent.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(AnimationSystem::Get().PlayerCount(), 0u);
  // Stepping again shows that the system has kept no hold on the destroyed player.
  Animate(1);
}

// Players whose clip ended rest outside the step; played again they are advanced in the order
// they joined, and one woken during a step behind the player being advanced waits for the next.
TEST_F(AnimTest, RestingPlayersKeepTheirPlaceInTheStep) {
  Calls order;
  std::vector<ClipPlayer*> players;
  for (const char* name : {"A", "B", "C"}) {
    auto& go = world.Create(name);
    auto& player = go.AddComponent<ClipPlayer>();
    auto& recorder = go.AddComponent<Recorder>();
    // The event carries the object's name, so the recorded list shows who was advanced and when.
    player.AddClip(Clip("Hop", 0.1f, {{0, name}}));
    recorder.Then = [&order](std::string_view m) { order.emplace_back(m); };
    players.push_back(&player);
  }
  for (ClipPlayer* p : players) p->Play("Hop");
  // Longer than the clip's 0.1 seconds, so each player ends and comes to rest in this very step.
  Animate(0.2f);
  EXPECT_EQ(order, (Calls{"A", "B", "C"}));
  for (ClipPlayer* p : players) EXPECT_FALSE(p->IsPlaying());
  Animate(0.2f);
  EXPECT_EQ(AnimationSystem::Get().PlayerCount(), 3u) << "resting players still count as joined";

  order.clear();
  for (int i : {2, 0, 1}) players[static_cast<size_t>(i)]->Play("Hop");
  Animate(0.2f);
  EXPECT_EQ(order, (Calls{"A", "B", "C"})) << "joining order, not the order they were played in";

  // B's event plays A (behind B) and C (ahead of B) while the step is at B.
  order.clear();
  // Replaces the logging hook set above, so B has to log its own name here. The local list and
  // players are captured by reference.
  players[1]->Owner().GetComponent<Recorder>()->Then = [&](std::string_view m) {
    order.emplace_back(m);
    players[0]->Play("Hop");
    players[2]->Play("Hop");
  };
  players[1]->Play("Hop");
  Animate(0.2f);
  // C comes after B and is still reached in this step; A's turn has passed, so it follows in the
  // next one.
  EXPECT_EQ(order, (Calls{"B", "C"}));
  Animate(0.2f);
  EXPECT_EQ(order, (Calls{"B", "C", "A"}));

  size_t moving = 0, ambient = 0;
  AnimationSystem::Get().CountMoving(moving, ambient);
  // With each clip ended, neither of the two counts may include a player, although all three are
  // still joined.
  EXPECT_EQ(moving + ambient, 0u);
  players[1]->Owner().SetActive(false);
  EXPECT_EQ(AnimationSystem::Get().PlayerCount(), 2u) << "a resting player leaves when disabled";
}
