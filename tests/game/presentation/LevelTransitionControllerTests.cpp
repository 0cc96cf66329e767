/*
 * Drives the level curtain through its show and hide animations and checks the order in which its
 * callbacks fire. The fixture logs ShowScreen callbacks and ShownEvent into one list, so a test
 * can compare their order directly. Time moves only through Frame and Run. Since a fade takes 0.35
 * s, Run(0.3f) stops just short of the covered point and Run(0.4f) ends just past it. The curtain
 * covers itself at start, so the tests first run that show to its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/presentation/LevelTransitionController.hpp"
#include "game/uikit/UIManager.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

// The curtain as the game builds it, with the UI manager it tells about the loading state,
// stepped in the frame order with clip players; its fades take 0.35 s each.
class CurtainTest : public ::testing::Test {
protected:
  void SetUp() override {
    ui = &world.Create("ui").AddComponent<UIManager>();
    curtain = &LevelTransitionController::Create(world);
    shown = curtain->ShownEvent.Subscribe([this] { calls.push_back("shown"); });
    group = curtain->Owner().GetComponentInChildren<CanvasGroup>();
    animator = curtain->Owner().GetComponentInChildren<Animator>();
  }
  void Frame() { frames.Frame(); }
  void Run(float seconds) { frames.Run(seconds); }
  void Show(const std::string& tag) {
    // The tag is captured by value because the callback runs frames later, when the argument is
    // gone.
    curtain->ShowScreen([this, tag] { calls.push_back(tag); });
  }

  // Declared before the rest so that it is destroyed last: the subscription goes while the world
  // still exists.
  test::Frames frames;
  World& world = frames.world;
  UIManager* ui = nullptr;
  LevelTransitionController* curtain = nullptr;
  CanvasGroup* group = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> calls;
  Subscription shown;
};

TEST_F(CurtainTest, EveryScreenStartsCoveredAndHideUncoversIt) {
  EXPECT_EQ(LevelTransitionController::Instance.Get(), curtain);
  Run(0.4f);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown"})) << "covered at start, without a callback";
  EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
  EXPECT_TRUE(group->BlocksRaycasts()) << "nothing under the curtain can be pressed";

  curtain->HideScreen();
  Run(0.4f);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.f);
  Frame();
  EXPECT_FALSE(group->BlocksRaycasts()) << "an open curtain lets touches through";
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CurtainTest, TheCallbackRunsOnceBeforeTheShownSubscribers) {
  Run(0.4f);
  curtain->HideScreen();
  Run(0.4f);
  calls.clear();
  ui->ChangeState(UIState::ActionPhase);
  Show("first");
  // The state changes inside ShowScreen itself, before a frame has run.
  EXPECT_EQ(ui->CurrentState(), UIState::LoadingScreen);
  Run(0.3f);
  EXPECT_TRUE(calls.empty()) << "not before the screen is covered";
  Run(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "shown"}));

  // Playing the clip directly skips ShowScreen, so the event fires again but "first" does not: a
  // callback is used up by its first run.
  animator->Play(LevelTransitionController::ShowAnimationKeyHash);  // a covered point of its own
  Run(0.4f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "shown", "shown"}));
}

TEST_F(CurtainTest, ShowRestartsFromTheBeginningAndDropsTheEarlierCallback) {
  Run(0.4f);
  calls.clear();
  Show("dropped");
  Run(0.2f);
  Show("kept");  // the curtain is half closed: the show starts over
  // By now 0.5 s have passed since the first Show, enough to cover the screen had the second one
  // not restarted the clip.
  Run(0.3f);
  EXPECT_TRUE(calls.empty()) << "0.3 s into the restarted show";
  Run(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept", "shown"}));

  Show("again");  // already covering: still the whole show again
  Frame();
  // An alpha this low after one frame proves that the fade began again from open instead of
  // staying at 1.
  EXPECT_LT(group->Alpha(), 0.2f);
  Run(0.4f);
  EXPECT_EQ(calls.back(), "shown");
  EXPECT_EQ(calls[2], "again");
}

TEST_F(CurtainTest, AStaleHideDoesNotUncoverTheNextShow) {
  Run(0.4f);
  curtain->HideScreen();
  Run(0.4f);
  curtain->HideScreen();  // nothing to hide: the trigger would linger
  Show("next");
  // One second leaves a leftover hide ample time to open the curtain after the 0.35 s show.
  Run(1.f);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.f) << "the new show stays closed until it is hidden";
  EXPECT_TRUE(animator->IsInState(LevelTransitionController::ShowAnimationKeyHash));
}

TEST_F(CurtainTest, ACallbackMayCloseTheCurtainAgain) {
  Run(0.4f);
  calls.clear();
  // The outer callback logs nothing itself, so the first "shown" below belongs to its cover and
  // "inner" comes with the second one.
  curtain->ShowScreen([this] { Show("inner"); });
  Run(0.4f);
  EXPECT_TRUE(curtain->HasPendingCallback()) << "the new callback survives the one that made it";
  Run(0.4f);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "inner", "shown"}));
}
