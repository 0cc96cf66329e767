/*
 * Exercises single tweens through their handles: timing, callbacks, killing, links to objects, and
 * the Transform, punch and shake shortcuts. Most tests create a tween, advance it with Step and
 * compare the value its setter wrote. Frame is used instead where an object is destroyed, because
 * a link needs whole world frames to take effect. Linear easing is chosen wherever a midpoint is
 * checked, so that half the time means half the way.
 */
#include <glm/gtx/quaternion.hpp>

#include "engine/tween/Tween.hpp"
#include "tests/engine/tween/TweenTestSupport.hpp"

using namespace mf;
using mf::test::Near;
using mf::test::SameRotation;
using mf::test::TweenTest;

TEST_F(TweenTest, FloatFollowsItsEasingAndLandsExactly) {
  float v = -1;
  int completed = 0, updates = 0;
  // The explicit type lets the completion lambda capture `t` inside its own initializer; with
  // `auto` that would not compile. The lambda runs only in a later Step, when `t` has been
  // assigned.
  Tween t = Tweens::Float(0.1f, 0.3f, 1.f, [&](float x) { v = x; })
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] {
                  ++completed;
                  EXPECT_FALSE(t.IsActive()) << "inactive by the time the complete callback runs";
                });
  EXPECT_TRUE(t.IsActive());
  Step(0.5f);
  EXPECT_NEAR(v, 0.1f + 0.2f * 0.75f, 1e-6f) << "the default easing is OutQuad";
  // Brings the total to 1.1, past the duration, so the exact comparison also shows that overshoot
  // does not leak into the final value.
  Step(0.6f);
  EXPECT_EQ(v, 0.3f) << "the end value is written exactly";
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(updates, 2) << "the last update is reported too";
  Step(1.f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  float value = 0;
  Tween t = Tweens::To([&] { return value; }, [&](float x) { value = x; }, 10.f, 1.f)
                .SetEase(Ease::Linear)
                .SetDelay(0.5f);
  Step(0.3f);
  EXPECT_EQ(value, 0) << "nothing is written during the delay";
  value = 4;  // someone else moves it while the tween waits
  // 0.6 in total leaves 0.1 of tween time after the delay. From 4 towards 10 that is 4 + 6 * 0.1 =
  // 4.6.
  Step(0.3f);
  EXPECT_NEAR(value, 4 + 6 * 0.1f, 1e-5f) << "starts from the value at the end of the delay; overshoot carries";
  EXPECT_FLOAT_EQ(t.Delay(), 0.5f);
  EXPECT_FLOAT_EQ(t.Duration(), 1.f);
  // Elapsed counts the delay as well: 0.6, not 0.1.
  EXPECT_NEAR(t.Elapsed(), 0.6f, 1e-6f);
}

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  struct Case {
    const char* Name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*Stop)(Tween&);
    float Expected;
    int Completions;
  };
  const Case cases[] = {
      {"Kill", [](Tween& t) { t.Kill(); }, 5.f, 0},
      {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10.f, 1},
      {"Complete", [](Tween& t) { t.Complete(); }, 10.f, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    float v = 0;
    int completed = 0;
    Tween t = Tweens::Float(0, 10, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Step(0.5f);
    c.Stop(t);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(v, c.Expected);
    Step(1);
    EXPECT_FLOAT_EQ(v, c.Expected) << "a stopped tween writes nothing more";
    EXPECT_EQ(completed, c.Completions);
  }

  // Completing before the delay has passed still lands on the end, from the current value.
  float value = 3;
  Tween waiting = Tweens::To([&] { return value; }, [&](float x) { value = x; }, 8.f, 1).SetDelay(5);
  waiting.Complete();
  EXPECT_EQ(value, 8);
}

TEST_F(TweenTest, KillInsideItsOwnCallbacksIsSafe) {
  Tween t;
  int updates = 0;
  // Assigned to a `t` declared earlier, so the update callback kills the very tween that is
  // calling it. The second Step must not report another update.
  t = Tweens::Float(0, 1, 1, [](float) {}).OnUpdate([&] {
    ++updates;
    t.Kill();
  });
  Step(0.1f);
  Step(0.1f);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, EmptyAndEndedHandlesAreSafe) {
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.Kill();
  none.Complete();
  none.SetEase(Ease::InBack).SetDelay(1).OnComplete([] {});
  EXPECT_EQ(none.Duration(), 0);

  float v = 0;
  Tween t = Tweens::Float(0, 1, 0.1f, [&](float x) { v = x; });
  // Copies of a handle refer to one tween, so the copy sees the end that was reached through `t`.
  Tween copy = t;
  Step(1);
  EXPECT_FALSE(copy.IsActive());
  copy.Kill(true);
  // Setting a delay on an ended tween must not start it again; the Step that follows would expose
  // that through the callback or a changed `v`.
  copy.SetDelay(3).OnComplete([] { ADD_FAILURE() << "an ended tween never completes again"; });
  Step(1);
  EXPECT_EQ(v, 1);
}

TEST_F(TweenTest, ZeroAndBrokenDurationsCompleteOnTheNextStep) {
  // Zero, negative and NaN durations all behave as zero: nothing completes inside the creating
  // call, and the next step writes the end value, even with a delta of 0.
  for (float duration : {0.f, -1.f, std::nanf("")}) {
    float v = 0;
    bool done = false;
    Tweens::Float(0, 2, duration, [&](float x) { v = x; }).OnComplete([&] { done = true; });
    EXPECT_FALSE(done);
    Step(0);
    EXPECT_TRUE(done) << duration;
    EXPECT_EQ(v, 2);
  }
  float v = 0;
  Tween t = Tweens::Float(0, 1, 1, [&](float x) { v = x; });
  // With no second argument the fixture hands the same delta to both clocks, so game and real time
  // both receive the NaN and then -5.
  Step(std::nanf(""));
  Step(-5);
  EXPECT_EQ(v, 0) << "a broken frame delta does not move tweens";
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeStands) {
  float game = 0, real = 0;
  Tweens::Float(0, 1, 1, [&](float x) { game = x; }).SetEase(Ease::Linear);
  Tweens::Float(0, 1, 1, [&](float x) { real = x; }).SetEase(Ease::Linear).SetRealTime();
  Step(0, 0.25f);
  EXPECT_EQ(game, 0);
  EXPECT_FLOAT_EQ(real, 0.25f);
  // A real delta of 0 is passed on as given, because only a negative one is replaced by the game
  // delta. The real-time tween therefore stands still.
  Step(0.5f, 0);
  EXPECT_FLOAT_EQ(game, 0.5f);
  EXPECT_FLOAT_EQ(real, 0.25f);
}

TEST_F(TweenTest, CurveAsEasing) {
  // Up and back down over [0, 2]: progress is mapped onto the curve's key range.
  AnimationCurve hill({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
  float v = -1;
  bool done = false;
  Tween t = Tweens::Float(10, 20, 1, [&](float x) { v = x; }).SetCurve(hill).OnComplete([&] { done = true; });
  // Progress 0.5 maps to curve time 1, the top of the hill, where the value 1 gives 20. Progress 1
  // maps to time 2, where 0 gives 10.
  Step(0.5f);
  EXPECT_FLOAT_EQ(v, 20);
  Step(0.5f);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(v, 10) << "the end follows the curve, which returns to 0";
  // The tween has ended; the call only has to be harmless.
  t.SetEase(Ease::Linear);
}

TEST_F(TweenTest, TweenMadeInACallbackStartsOnTheNextStep) {
  float second = -1;
  Tweens::Float(0, 1, 0.5f, [](float) {}).OnComplete([&] {
    Tweens::Float(0, 1, 1, [&](float x) { second = x; }).SetEase(Ease::Linear);
  });
  // Ends the first tween exactly. The one made in its callback has not even written its start
  // value, so `second` is still -1, and the next step counts in full for it.
  Step(0.5f);
  EXPECT_EQ(second, -1);
  Step(0.25f);
  EXPECT_FLOAT_EQ(second, 0.25f);
}

TEST_F(TweenTest, LinkKillsTheTweenWhenItsObjectIsDestroyed) {
  auto& owner = world.Create("owner");
  float v = 0;
  bool completed = false;
  Tween t = Tweens::Float(0, 1, 1, [&](float x) { v = x; }).SetLink(owner).OnComplete([&] { completed = true; });
  Frame(0.1f);
  float before = v;
  EXPECT_GT(before, 0);
  world.Destroy(&owner);
  Frame(0.1f);  // destruction happens at the end of this frame
  Frame(0.1f);
  EXPECT_FALSE(t.IsActive());
  Frame(2);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, TransformShortcutsLinkThemselves) {
  auto& go = world.Create("coin");
  // The object given to SetLink stays alive, so only the link the shortcut made to its own object
  // can end the tween.
  Tween t = Tweens::LocalMove(go.GetTransform(), {5, 0, 0}, 1).SetLink(world.Create("other"));
  Frame(0.1f);
  world.Destroy(&go);
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_FALSE(t.IsActive()) << "the own object's link is kept beside SetLink's";
}

TEST_F(TweenTest, TransformShortcuts) {
  auto& parent = world.Create("parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale(glm::vec3(2));
  auto& go = world.Create("child", &parent.GetTransform());
  Transform& t = go.GetTransform();

  // The child starts at world (10, 0, 0), so halfway is (11, 2, 0). At the end the local position
  // is the world offset (2, 4, 0) divided by the parent's scale of 2, giving (1, 2, 0).
  Tweens::Move(t, {12, 4, 0}, 1).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_TRUE(Near(t.Position(), {11, 2, 0}));
  Step(0.5f);
  EXPECT_TRUE(Near(t.Position(), {12, 4, 0}));
  EXPECT_TRUE(Near(t.LocalPosition(), {1, 2, 0})) << "world moves go through the parent";

  Tweens::LocalMove(t, {0, 0, 3}, 1).SetEase(Ease::Linear);
  Tweens::Scale(t, 3.f, 1).SetEase(Ease::Linear);
  Step(1);
  EXPECT_TRUE(Near(t.LocalPosition(), {0, 0, 3}));
  EXPECT_TRUE(Near(t.LocalScale(), glm::vec3(3)));

  Tweens::LocalRotate(t, glm::vec3(0, 90, 0), 1).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_TRUE(SameRotation(t.LocalRotation(), glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0))))
      << "quaternions slerp";
  Step(0.5f);
  EXPECT_TRUE(SameRotation(t.LocalRotation(), glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0))));

  // A full turn: the shortest way does not move, the euler way spins through 180.
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  // Start and end are the same orientation here, so only interpolating the angles themselves
  // passes through 180 at half time.
  Tweens::LocalRotate(t, glm::vec3(0, 360, 0), 1, RotateMode::Euler).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_TRUE(SameRotation(t.LocalRotation(), glm::angleAxis(glm::radians(180.f), glm::vec3(0, 1, 0))));
  Step(0.5f);

  // Turning the parent makes local and world rotation differ, so writing the target straight into
  // the local rotation would fail the check below.
  parent.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
  glm::quat world90 = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1));
  // The step of 1 runs well past the 0.2 duration, so only the final orientation is compared.
  Tweens::Rotate(t, world90, 0.2f);
  Step(1);
  EXPECT_TRUE(SameRotation(t.Rotation(), world90)) << "world rotation";
}

TEST_F(TweenTest, GetterSetterKinds) {
  glm::vec4 colour(1, 0, 0, 1);
  glm::vec2 offset(0);
  glm::quat q(1, 0, 0, 0);
  Tweens::To([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4(0, 0, 1, 0), 1)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return offset; }, [&](const glm::vec2& o) { offset = o; }, glm::vec2(4, -2), 1)
      .SetEase(Ease::Linear);
  glm::quat end = glm::angleAxis(glm::radians(60.f), glm::vec3(1, 0, 0));
  Tweens::To([&] { return q; }, [&](const glm::quat& r) { q = r; }, end, 1).SetEase(Ease::Linear);
  glm::vec3 seen(0);
  Tweens::Value(glm::vec3(1), glm::vec3(3), 1, [&](const glm::vec3& v) { seen = v; }).SetEase(Ease::Linear);
  // One step moves all four tweens to their midpoints, each value type by its own interpolation:
  // the quaternion is at 30 of its 60 degrees, the offset at half of (4, -2).
  Step(0.5f);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(colour, glm::vec4(0.5f, 0, 0.5f, 0.5f), 1e-5f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(offset, glm::vec2(2, -1), 1e-5f)));
  EXPECT_TRUE(SameRotation(q, glm::angleAxis(glm::radians(30.f), glm::vec3(1, 0, 0))));
  EXPECT_TRUE(Near(seen, glm::vec3(2)));
  Step(0.5f);
  // Exact comparison: the end value is stored as given, without rounding left over from the
  // interpolation.
  EXPECT_EQ(colour, glm::vec4(0, 0, 1, 0));
  EXPECT_EQ(q, end);
}

TEST_F(TweenTest, PunchesReturnToTheStart) {
  auto& go = world.Create("counter");
  Transform& t = go.GetTransform();
  t.SetLocalScale(glm::vec3(1));
  t.SetLocalPosition({2, 0, 0});

  struct Sample {
    // The extremes start reversed so that the first sample replaces both.
    float Min = 1e9f, Max = -1e9f;
  } scaleX, positionY;
  Tweens::PunchScale(t, glm::vec3(0.5f), 0.5f, 10, 0);
  Tweens::PunchPosition(t, {0, 1, 0}, 0.5f, 10, 1);
  bool scaleDone = false;
  // 29 steps of 1/60 come to about 0.483, just short of the 0.5 duration, so each sample is taken
  // while the punches still run.
  for (int i = 0; i < 29; ++i) {
    Step(1 / 60.f);
    scaleX.Min = std::min(scaleX.Min, t.LocalScale().x);
    scaleX.Max = std::max(scaleX.Max, t.LocalScale().x);
    positionY.Min = std::min(positionY.Min, t.LocalPosition().y);
    positionY.Max = std::max(positionY.Max, t.LocalPosition().y);
  }
  EXPECT_GT(scaleX.Max, 1.3f) << "swings towards the punch";
  EXPECT_LE(scaleX.Max, 1.5f + 1e-4f);
  EXPECT_GE(scaleX.Min, 1.f - 1e-5f) << "elasticity 0 never swings past the start";
  EXPECT_LT(positionY.Min, -0.3f) << "elasticity 1 swings back past the start";
  Step(0.1f);
  // An empty manager covers both punches at once. The values after it are compared exactly, since
  // a punch must not leave its target slightly off.
  scaleDone = TweenManager::Get().ActiveCount() == 0;
  EXPECT_TRUE(scaleDone);
  EXPECT_EQ(t.LocalScale(), glm::vec3(1));
  EXPECT_EQ(t.LocalPosition(), glm::vec3(2, 0, 0));

  glm::quat start = glm::angleAxis(0.3f, glm::vec3(0, 0, 1));
  t.SetLocalRotation(start);
  Tweens::PunchRotation(t, {0, 0, 30}, 0.3f);
  Step(0.02f);
  EXPECT_FALSE(SameRotation(t.LocalRotation(), start));
  Step(1);
  EXPECT_TRUE(SameRotation(t.LocalRotation(), start));
}

TEST_F(TweenTest, ShakesStayWithinStrengthAndReturn) {
  int draws = 0;
  uint32_t state = 7;
  // A fixed seed makes the shake repeatable. The top 24 bits divided by 2^24 give a float from 0
  // up to but not including 1, with no rounding. The closure refers to locals of this test, which
  // is why the fixture's TearDown removes the source again.
  Tweens::SetRandomSource([&] {
    ++draws;
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  });
  auto& camera = world.Create("camera");
  Transform& t = camera.GetTransform();
  t.SetLocalPosition({0, 5, -10});
  Tweens::ShakePosition(t, 1, {0.5f, 0.2f, 0}, 20, 90, true);
  float maxX = 0, maxY = 0, lateX = 0;
  for (int i = 0; i < 59; ++i) {
    Step(1 / 60.f);
    glm::vec3 offset = t.LocalPosition() - glm::vec3(0, 5, -10);
    EXPECT_EQ(offset.z, 0) << "an axis without strength does not shake";
    maxX = std::max(maxX, std::abs(offset.x));
    maxY = std::max(maxY, std::abs(offset.y));
    // Samples from about 0.87 onwards, near the end of the one-second shake, where the offset must
    // be below a fifth of the x strength.
    if (i > 50) lateX = std::max(lateX, std::abs(offset.x));
  }
  EXPECT_GT(draws, 0) << "draws come from the engine's generator";
  EXPECT_GT(maxX, 0.05f);
  EXPECT_LE(maxX, 0.5f + 1e-4f);
  EXPECT_LE(maxY, 0.2f + 1e-4f);
  EXPECT_LT(lateX, 0.5f * 0.2f) << "the shake fades out";
  Step(0.1f);
  EXPECT_EQ(t.LocalPosition(), glm::vec3(0, 5, -10));

  glm::quat start = t.LocalRotation();
  // The last argument is false here, unlike in the position shake above; the rotation must still
  // come back to its start.
  Tweens::ShakeRotation(t, 0.5f, {0, 0, 10}, 10, 0, false);
  Step(0.1f);
  EXPECT_FALSE(SameRotation(t.LocalRotation(), start));
  Step(1);
  EXPECT_TRUE(SameRotation(t.LocalRotation(), start));
}
