/*
 * Runs the built HUD together with a real level of two goals and a single move. SetUp builds the
 * HUD, links the moves tracker to its counter, activates the level and switches the manager to the
 * action phase. The tests then push events in through the level, the tracker or the goal trail
 * service, step frames, and read the result from the panels or from the host stub, which records
 * how the level finished.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/services/Services.hpp"
#include "game/ui/MovesLeftTextHolder.hpp"
#include "game/ui/PlayHud.hpp"
#include "game/ui/UIGoalEntry.hpp"
#include "game/ui/UIGoals.hpp"
#include "game/ui/UIMovesTracker.hpp"
#include "game/uikit/UIManager.hpp"
#include "tests/game/flow/FlowStubs.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

// The play interface as the game builds it, driven through a level and its moves tracker.
class PlayHudTest : public ::testing::Test {
protected:
  void SetUp() override {
    hud = PlayHud::Build(frames.world);
    tracker = &frames.world.Create("MovesTracker").AddComponent<MovesTracker>();
    tracker->SetUIMovesTracker(hud.Moves);
    GameObject& go = frames.world.Create("Level");
    // The level stays inactive until its goals, its moves and the host's pointer to it are set, so
    // activation finds them in place.
    go.SetActive(false);
    level = &go.AddComponent<Level>();
    level->SetGoals({LevelGoal{.Type = GoalType::IceDestruction, .IceDestructionAmount = 2},
                     LevelGoal{.Type = GoalType::LockDestruction, .LockDestructionAmount = 1}});
    level->SetMoves(1);
    host.Runs = level;
    go.SetActive(true);
    hud.Manager->Init();
    hud.Manager->ChangeState(UIState::ActionPhase);
    frames.Run(0.5f);
  }
  void TearDown() override {
    // The trail service is global while the panel belongs to this test's world. The link is cut
    // here, before the members are destroyed, so that the next test does not reach a dead panel.
    Services::GoalTrails.Disconnect();
  }
  std::string MovesText() const { return hud.Moves->CurrentMovesLeftHolder()->Text()->Text(); }

  test::Frames frames;
  PlayHud::Built hud;
  MovesTracker* tracker = nullptr;
  Level* level = nullptr;
  test::LevelHostStub host;
};

TEST_F(PlayHudTest, ActionPhaseShowsTheGoalsAndTheMovesOfTheLevel) {
  EXPECT_TRUE(hud.Goals->IsShown());
  EXPECT_TRUE(hud.Moves->IsShown());
  EXPECT_EQ(MovesText(), "1");
  UIGoalEntry* ice = hud.Goals->EntryOf(level->Goals()[0]);
  ASSERT_NE(ice, nullptr);
  EXPECT_EQ(ice->GetText()->Text(), "0/2");
  level->ProcessIceDestruction();
  EXPECT_EQ(ice->GetText()->Text(), "1/2");
  // Two goals must not share a position, or trails for different goals would fly to the same spot.
  EXPECT_NE(hud.Goals->GoalPosition(level->Goals()[0]), hud.Goals->GoalPosition(level->Goals()[1]));

  hud.Manager->ChangeState(UIState::LoadingScreen);
  // Hiding can leave a panel active until its delay has passed, so time must run before the active
  // flags are read.
  frames.Run(0.5f);
  EXPECT_FALSE(hud.Goals->Owner().ActiveSelf());
  EXPECT_FALSE(hud.Moves->Owner().ActiveSelf());
}

TEST_F(PlayHudTest, TheDefeatAnimationLeadsToTheLoseScreen) {
  // This uses up the single move with both goals open, so the level is lost, but the host must not
  // hear of it until the defeat animation ends.
  tracker->MoveStarted();
  tracker->MoveFinished();
  EXPECT_TRUE(host.Finished.empty());
  frames.Run(0.5f);
  EXPECT_TRUE(host.Finished.empty()) << "the defeat animation is still playing";
  frames.Run(2.f);
  // The list holds one false: the level finished once, and as a loss.
  EXPECT_EQ(host.Wins(), std::vector<bool>{false});
}

TEST_F(PlayHudTest, GoalIconsFlyOnTheCommonCanvasAndLeaveOnArrival) {
  ASSERT_TRUE(Services::GoalTrails.Connected()) << "the HUD connects the goals panel as the trails' target";
  auto icons = [&] { return hud.CommonNeedsCanvas->GetTransform().ChildCount(); };
  glm::vec2 target = hud.Goals->GoalPosition(level->Goals()[1]);
  Services::GoalTrails.Get().LaunchIcon(level->Goals()[1], {100.f, 800.f}, target, 0.f, 0.5f, Ease::Linear);
  ASSERT_EQ(icons(), 1);
  // After 0.25 s the icon must be nearer the target than its starting point was; by 0.65 s in all
  // it must have left the canvas.
  frames.Run(0.25f);
  glm::vec2 midway = RectTransform::Of(hud.CommonNeedsCanvas->GetTransform().GetChild(0)->Owner()).ScreenPosition();
  EXPECT_LT(glm::length(midway - target), glm::length(glm::vec2(100.f, 800.f) - target));
  frames.Run(0.4f);
  EXPECT_EQ(icons(), 0);
}
