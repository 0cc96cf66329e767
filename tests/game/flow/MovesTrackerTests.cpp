/*
 * Checks how the move budget is counted and when running out of it becomes a loss. Setting up a
 * level fixes the budget and what the display shows; starting a move spends one, and finishing it
 * decides whether the loss event is raised. The fixture counts those events, so the tests can tell
 * one loss from none or several. A level host or the cheats are connected only in the tests where
 * they influence the outcome. Sequences and start-up work need a frame to pass before their effect
 * shows.
 */
#include <gtest/gtest.h>

#include "game/flow/Level.hpp"
#include "game/flow/MovesTracker.hpp"
#include "tests/game/flow/FlowStubs.hpp"
#include "tests/game/ui/MovesDisplayFixture.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

class MovesTrackerTest : public ::testing::Test {
protected:
  void SetUp() override {
    tracker = &frames.world.Create("tracker").AddComponent<MovesTracker>();
    tracker->SetUIMovesTracker(moves.display);
    // Kept in a member so that the counting lasts for the whole test and not just for this
    // function.
    losses = tracker->NoMovesLeftEvent.Subscribe([this] { ++lost; });
    frames.Frame();  // Start
  }
  // One tap's turn: the move is spent at its start, the loss is decided at its end.
  void Turn() {
    tracker->MoveStarted();
    tracker->MoveFinished();
  }

  test::Frames frames;
  test::MovesDisplay moves{frames.world};
  MovesTracker* tracker = nullptr;
  Subscription losses;
  int lost = 0;
};

TEST_F(MovesTrackerTest, TheLastMoveLosesOnceWhenItsTurnEnds) {
  tracker->InitForLevel(1, true, false);
  EXPECT_EQ(MovesTracker::Instance.Get(), tracker);
  tracker->MoveStarted();
  EXPECT_EQ(tracker->MovesLeft(), 0);
  EXPECT_EQ(moves.Number(), "0");
  EXPECT_EQ(lost, 0) << "never in the middle of the turn";
  tracker->MoveFinished();
  // The second finish has no move of its own and must not report the loss again.
  tracker->MoveFinished();
  EXPECT_EQ(lost, 1);
  Turn();
  EXPECT_EQ(tracker->MovesLeft(), 0) << "nothing is counted once the level is over";
}

TEST_F(MovesTrackerTest, NoLossWhenTheLastTurnWonTheLevel) {
  GameObject& go = frames.world.Create("level");
  go.SetActive(false);
  Level& level = go.AddComponent<Level>();
  level.SetGoals({LevelGoal{.Type = GoalType::IceDestruction, .IceDestructionAmount = 1}});
  go.SetActive(true);
  test::LevelHostStub host;
  host.Runs = &level;
  tracker->InitForLevel(1, true, false);
  tracker->MoveStarted();
  // The goal is met between the start and the finish of the last move. The budget is 0 at the
  // finish, yet the current level, answered by the host stub, has already won.
  level.ProcessIceDestruction();  // wins through the victory sequence
  ASSERT_TRUE(level.CompleteWithVictory());
  tracker->MoveFinished();
  EXPECT_EQ(lost, 0);
}

TEST_F(MovesTrackerTest, NothingCountsBeforeTheFirstLevelOrWithANegativeBudget) {
  Turn();
  EXPECT_EQ(tracker->MovesLeft(), 0);
  EXPECT_EQ(lost, 0);

  tracker->InitForLevel(-1, true, false);
  EXPECT_EQ(moves.Number(), "-1");
  // The count stays at -1 instead of falling to -4, so a negative budget is neither spent nor
  // lost.
  for (int i = 0; i < 3; ++i) Turn();
  EXPECT_EQ(tracker->MovesLeft(), -1);
  EXPECT_EQ(lost, 0);
}

TEST_F(MovesTrackerTest, UnlimitedLevelsAndHiddenCountersAsDesigned) {
  // The second argument shows or hides the counter and the third makes the moves unlimited. Here
  // the turn leaves the budget at 1.
  tracker->InitForLevel(1, true, true);
  EXPECT_TRUE(moves.display->UnlimitedMovesActive());
  Turn();
  EXPECT_EQ(tracker->MovesLeft(), 1);
  EXPECT_EQ(lost, 0);

  // A hidden counter still counts and loses.
  tracker->InitForLevel(1, false, false);
  EXPECT_EQ(moves.content->Alpha(), 0.f);
  EXPECT_FALSE(moves.display->UnlimitedMovesActive());
  Turn();
  EXPECT_EQ(lost, 1);
}

TEST_F(MovesTrackerTest, UnlimitedMovesCheatPausesCountingUntilSwitchedOff) {
  test::CheatsStub cheats;
  cheats.Unlimited = true;
  bool& cheat = cheats.Unlimited;
  Event<bool>& cheatChanged = cheats.Updated;
  // A second tracker is needed because the fixture's has already started, and the cheat's state is
  // read at the start. It shares the display and the loss counter, but the fixture's own tracker
  // makes no moves here.
  auto& fresh = frames.world.Create("tracker 2").AddComponent<MovesTracker>();
  fresh.SetUIMovesTracker(moves.display);
  auto sub = fresh.NoMovesLeftEvent.Subscribe([this] { ++lost; });
  frames.Frame();  // Start applies the cheat's current switch
  EXPECT_TRUE(moves.display->UnlimitedMovesActive());

  fresh.InitForLevel(2, true, false);
  EXPECT_FALSE(moves.display->UnlimitedMovesActive()) << "the level's own flag decides at the level start";
  EXPECT_EQ(moves.Number(), "2");
  fresh.MoveStarted();
  fresh.MoveFinished();
  // The display shows a normal budget, but the cheat is still on and holds the count at 2.
  EXPECT_EQ(fresh.MovesLeft(), 2);

  // The switch is changed before the event is raised, so the value read from the service and the
  // one sent agree.
  cheat = false;
  cheatChanged.Raise(false);
  EXPECT_FALSE(moves.display->UnlimitedMovesActive());
  // Two counted turns take the budget from 2 to 0, and only the second one loses.
  for (int i = 0; i < 2; ++i) {
    fresh.MoveStarted();
    fresh.MoveFinished();
  }
  EXPECT_EQ(fresh.MovesLeft(), 0);
  EXPECT_EQ(lost, 1);
}

TEST_F(MovesTrackerTest, VictorySequenceHidesTheCounterAndEndsOnTheNextUpdate) {
  tracker->InitForLevel(5, true, false);
  // Shown first, so that the hiding below is a real change.
  moves.display->Show();
  bool done = false;
  tracker->InitiateVictorySequence().OnComplete([&] { done = true; });
  EXPECT_TRUE(moves.display->HiddenUntilNextActionPhase());
  EXPECT_FALSE(done);
  frames.Frame();
  EXPECT_TRUE(done);
}

TEST_F(MovesTrackerTest, DefeatSequenceCompletesWhenTheDisplaysAnimationDoes) {
  tracker->InitForLevel(1, true, false);
  int completions = 0;
  tracker->InitiateDefeatSequence([&] { ++completions; });
  frames.Frame();
  EXPECT_TRUE(moves.animator->IsTriggerSet(UIMovesTracker::DefeatKeyHash));
  EXPECT_EQ(completions, 0);
  // Stands for the end of the display's animation; until it arrives, the completion callback must
  // stay uncalled.
  moves.animator->EventFired.Raise("DefeatAnimationComplete");
  EXPECT_EQ(completions, 1);
}
