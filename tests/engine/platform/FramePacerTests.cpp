/*
 * Checks how the frame pacer decides whether the next frame needs full drawing, ambient drawing or
 * none, and when the loop has to wake. Motion reaches it as one-off reports, from engine systems
 * such as tweens, timers and animation players, and from sources added by id. Measure folds these
 * into one Motion and uses up the one-off reports, so two calls in a row can differ. Pacer, clock
 * and managers are global, hence the context reset around the fixture's tests. The last test
 * covers the clock's part in a rest.
 */
#include "engine/platform/FramePacer.hpp"

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/Tweens.hpp"

using namespace mf;
using Pace = FramePacer::Pace;

namespace {

class FramePacerTest : public ::testing::Test {
protected:
  void SetUp() override { EngineContext::Reset(); }
  void TearDown() override { EngineContext::Reset(); }
  static void Animate(float dt) { AnimationSystem::Get().Step(dt); }
  World world;
};

}  // namespace

TEST_F(FramePacerTest, NothingMovingIsStillAndReportsLastOneFrame) {
  FramePacer::Motion m = FramePacer::Measure();
  EXPECT_EQ(m.Level, Pace::Still);
  EXPECT_EQ(m.WakeInGame, FramePacer::Never);

  FramePacer::RequestAmbientFrame();
  FramePacer::WakeIn(2.0);
  FramePacer::WakeIn(0.5);
  FramePacer::WakeInRealTime(-1.0);
  m = FramePacer::Measure();
  EXPECT_EQ(m.Level, Pace::Ambient);
  EXPECT_DOUBLE_EQ(m.WakeInGame, 0.5) << "the earliest report";
  EXPECT_DOUBLE_EQ(m.WakeInReal, 0.0) << "one already due wakes at once";
  FramePacer::RequestFrame();
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Full);
  // The Measure one line up already used up the request, so a second call finds nothing.
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Still) << "reports are forgotten after the frame";
}

TEST_F(FramePacerTest, TweensTimersAndNextFrameWaits) {
  float value = 0;
  Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f);
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Full);
  tween.Kill();
  // Both managers run once with no time passing after the Kill; stillness is expected only after
  // that step.
  Scheduler::Get().Step();
  TweenManager::Get().Step(0.f, 0.f);
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Still);

  Scheduler::Get().CallAfter(2.f, [] {});
  // Five short steps, since one Advance counts at most 0.1 s: 5 x 0.1 = 0.5 s pass, and 2.0 - 0.5
  // = 1.5 s remain.
  for (int i = 0; i < 5; ++i) Time::Advance(0.1);
  EXPECT_NEAR(FramePacer::Measure().WakeInGame, 1.5, 1e-6) << "a timer wakes the loop when due";
}

TEST_F(FramePacerTest, AnimationPlayersMoveInFullOrAsAmbientDecoration) {
  GameObject& coin = world.Create("coin");
  auto& player = coin.AddComponent<ClipPlayer>();
  player.AddClip(AnimationClip("Jump", 0.5f));
  player.AddClip(AnimationClip("Merge", 0.5f));
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Still) << "no clip yet";
  player.Play("Jump");
  player.SetAmbient(true);
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Ambient);
  player.Play("Merge");
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Full) << "every Play clears the mark";
  // 0.6 s runs past the end of the 0.5 s clip.
  Animate(0.6f);
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Still) << "a finished clip holds its pose";

  auto controller = std::make_shared<AnimatorController>();
  controller->AddClip(std::make_shared<AnimationClip>("Spin", 2.f, true));
  controller->AddState("Idle", "Spin");
  controller->AddState("Gone");
  // The "*" source needs no state name; here Die leads from Idle to Gone.
  controller->AddTransition("*", "Gone", "Die");
  controller->SetAmbient("Idle");
  GameObject& crystal = world.Create("crystal");
  auto& animator = crystal.AddComponent<Animator>();
  animator.SetController(controller);
  Animate(0.1f);
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Ambient) << "a looping idle state";
  animator.SetTrigger("Die");
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Full) << "a transition waits for the next step";
  Animate(0.1f);
  EXPECT_EQ(FramePacer::Measure().Level, Pace::Still) << "a state without a clip only waits";
}

TEST_F(FramePacerTest, SourcesAddTheirMotionUntilRemoved) {
  const int id = FramePacer::AddSource([](FramePacer::Motion& m) { m.WakeIn(0.25); });
  EXPECT_DOUBLE_EQ(FramePacer::Measure().WakeInGame, 0.25);
  FramePacer::RemoveSource(id);
  EXPECT_EQ(FramePacer::Measure().WakeInGame, FramePacer::Never);
}

TEST(TimeAdvance, ARestIsPassedOverButLeftOutOfTheFrameDelta) {
  Time::Reset();
  // Of the 1.0 s that passed, 0.98 s was rest: game time moves by the whole second, the deltas by
  // 1.0 - 0.98 = 0.02 s.
  Time::Advance(1.0, 0.98);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9) << "timers keep real time across a rest";
  EXPECT_NEAR(Time::DeltaTime(), 0.02, 1e-6) << "what starts now starts from its beginning";
  EXPECT_NEAR(Time::RealDeltaTime(), 0.02, 1e-6);
  Time::Advance(1.0);
  EXPECT_NEAR(Time::GameTime(), 1.1, 1e-9) << "a long frame without a rest is still capped";
  Time::Reset();
}
