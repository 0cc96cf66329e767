/*
 * Drives a level without a real game around it and checks how goals, victory, defeat, entry into
 * play and disposal behave. Destruction and evolution events advance the goals; closing the last
 * open one starts the victory sequence, while a spent move budget leads to the defeat sequence.
 * Both end in a finish that the host stub records as a pair of success and "without transition",
 * usually some frames after the cause. The tests therefore step frames between an action and its
 * check. The tracker, the UI state machine and the stubs are shared by the levels a test makes.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "game/audio/SoundRecorder.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/common/ComfortSettings.hpp"
#include "game/uikit/UIManager.hpp"
#include "tests/game/ui/MovesDisplayFixture.hpp"
#include "tests/game/flow/FlowStubs.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

namespace {
// Each goal type reads its own amount field, so these helpers set the type together with the field
// that belongs to it.
LevelGoal Ice(int amount) { return {.Type = GoalType::IceDestruction, .IceDestructionAmount = amount}; }
LevelGoal Lock(int amount) { return {.Type = GoalType::LockDestruction, .LockDestructionAmount = amount}; }
LevelGoal Evolution(const CoinData* target, int amount) {
  return {.Type = GoalType::Evolution, .EvolutionTarget = target, .CoinAmount = amount};
}
LevelGoal Unique(const CoinData* target, int amount) {
  return {.Type = GoalType::UniqueCoinDestruction, .UniqueCoinTarget = target, .UniqueCoinAmount = amount};
}
}  // namespace

// A level with a moves tracker and display and the UI state machine, no field. Stand-ins
// for the game manager, the camera and the cheats record what reaches them.
class LevelTest : public ::testing::Test {
protected:
  void SetUp() override {
    tracker = &frames.world.Create("tracker").AddComponent<MovesTracker>();
    // The tracker gets its display and the UI its initial state before any level exists, because a
    // level that enters play uses both.
    tracker->SetUIMovesTracker(moves.display);
    ui = &frames.world.Create("ui").AddComponent<UIManager>();
    ui->Init();
  }

  Level& MakeLevel(std::vector<LevelGoal> goals, int moves = 5) {
    GameObject& go = frames.world.Create("level");
    go.SetActive(false);  // designed first, then brought to life, as a template copy is
    level = &go.AddComponent<Level>();
    level->SetGoals(std::move(goals));
    level->SetMoves(moves);
    // The host answers this level as the current one from now on, so a second call within a test
    // replaces the first level there.
    host.Runs = level;
    go.SetActive(true);
    return *level;
  }
  // Gives the level's own copy of a goal, not the one passed to MakeLevel. The goal queries return
  // pointers into that list, and the tests compare addresses with it.
  const LevelGoal& Goal(size_t i) const { return level->Goals()[i]; }

  // Declared first because the display below is built in this world during construction, and so
  // that the world is destroyed after the members that use it.
  test::Frames frames;
  test::MovesDisplay moves{frames.world};
  MovesTracker* tracker = nullptr;
  UIManager* ui = nullptr;
  Level* level = nullptr;
  test::LevelHostStub host;
  test::CameraStub camera;
  test::CheatsStub cheats;
  // Another name for the host's list, so it has to stay declared after the host.
  std::vector<std::pair<bool, bool>>& finished = host.Finished;
  SoundRecorder sounds;
};

TEST_F(LevelTest, ALateEventAfterTheLastGoalChangesNothing) {
  Level& l = MakeLevel({Lock(1), Ice(2)});
  // The lock goal closes at 1 of 1 with its sound; the ice goal then stands at 1 of 2 and makes
  // none.
  l.ProcessLockDestruction();
  l.ProcessIceDestruction();
  EXPECT_EQ(l.GoalProgress(Goal(1)), 1);
  EXPECT_EQ(sounds.Plays.size(), 1u) << "one completion sound for the lock goal";
  l.ProcessIceDestruction();  // completes the last goal: the level is won
  l.ProcessIceDestruction();  // a second trail of the same turn lands afterwards
  EXPECT_TRUE(l.OpenGoals().empty());
  // Progress stops at 2 of 2, since a closed goal takes no further events.
  EXPECT_EQ(l.GoalProgress(Goal(1)), 2);
  EXPECT_TRUE(l.CompleteWithVictory());
  EXPECT_EQ(sounds.Plays.size(), 3u) << "lock, ice, then the victory; nothing for the late trail";
  frames.Frame();  // the victory sequence is empty and completes on the next update
  frames.Frame();
  EXPECT_EQ(finished, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

TEST_F(LevelTest, EvolutionEventsAdvanceEveryMatchingGoal) {
  CoinData coin8, coin16;
  Level& l = MakeLevel({Evolution(nullptr, 3), Evolution(&coin16, 2), Evolution(&coin8, 5)});
  // After this pair of events the goals stand at 2 of 3, 1 of 2 and 1 of 5: the first goal counted
  // both, the others only their own kind.
  l.ProcessEvolution(&coin16);
  l.ProcessEvolution(&coin8);
  EXPECT_EQ(l.GoalProgress(Goal(0)), 2) << "an empty target accepts any evolution";
  EXPECT_EQ(l.GoalProgress(Goal(1)), 1);
  EXPECT_EQ(l.GoalProgress(Goal(2)), 1);
  EXPECT_EQ(l.WillCompleteEvolutionGoal(&coin8), &Goal(0)) << "the first open match, in goal order";
  l.ProcessEvolution(&coin16);
  EXPECT_FALSE(l.IsGoalOpen(Goal(0)));
  EXPECT_FALSE(l.IsGoalOpen(Goal(1)));
  EXPECT_EQ(l.WillCompleteEvolutionGoal(&coin16), nullptr);
  // This goal stands at 1 of 5, so a result only means that an open goal accepts the kind, not
  // that the next evolution completes it.
  EXPECT_EQ(l.WillCompleteEvolutionGoal(&coin8), &Goal(2));
  EXPECT_EQ(sounds.Plays.size(), 2u) << "one completion sound per goal, from the same event";
  // The third goal is still open, so closing two of three must not finish the level.
  EXPECT_TRUE(finished.empty());
}

TEST_F(LevelTest, GoalQueriesSearchOpenGoalsInOrder) {
  CoinData wood, crystal;
  Level& l = MakeLevel({Unique(&wood, 3), Ice(1), Unique(&wood, 1), Lock(1)});
  EXPECT_EQ(l.WillCompleteUniqueGoal(&wood), &Goal(0));
  EXPECT_EQ(l.WillCompleteUniqueGoal(&crystal), nullptr);
  EXPECT_TRUE(l.HasGoalForUniqueCoin(&wood));
  EXPECT_FALSE(l.HasGoalForUniqueCoin(&crystal));
  EXPECT_EQ(l.HasIceBreakGoal(), &Goal(1));
  EXPECT_EQ(l.HasLockBreakGoal(), &Goal(3));
  EXPECT_EQ(l.HasBarrelBreakGoal(), nullptr);
  // One event moves both wood goals: the first to 1 of 3, which leaves 2, and the other to 1 of 1,
  // which closes it.
  l.ProcessUniqueCoinDestruction(&wood);
  EXPECT_EQ(l.LeftGoalsAmountForUniqueCoin(&wood), 2) << "the first open goal for the kind";
  EXPECT_FALSE(l.IsGoalOpen(Goal(2))) << "both goals for the kind advanced";
  EXPECT_EQ(l.LeftGoalsAmountForUniqueCoin(&crystal), 0);
  l.ProcessIceDestruction();
  EXPECT_EQ(l.HasIceBreakGoal(), nullptr);
}

TEST_F(LevelTest, AGoalOfAmountZeroNeverCompletes) {
  // Every event skips it, so it stays open and the level is never won.
  Level& zero = MakeLevel({Ice(0)});
  zero.ProcessIceDestruction();
  EXPECT_TRUE(zero.IsGoalOpen(zero.Goals()[0]));
  EXPECT_EQ(zero.GoalProgress(zero.Goals()[0]), 0);
  // Leaves time for a victory sequence to run out, had one been started by mistake.
  frames.Run(0.5f);
  EXPECT_TRUE(finished.empty());
}

TEST_F(LevelTest, WinAndLossReachTheGameManagerOnceWithOrWithoutTransition) {
  struct Case {
    bool smooth;
    bool win;
    std::pair<bool, bool> expected;
  };
  // The second value of each expected pair is the opposite of the smooth switch: with smooth
  // transitions on, the finish is reported with "without transition" false.
  for (Case c : {Case{true, true, {true, false}}, Case{false, true, {true, true}}, Case{true, false, {false, false}},
                 Case{false, false, {false, true}}}) {
    finished.clear();
    cheats.Smooth = c.smooth;
    Level& l = MakeLevel({Ice(1)}, 1);
    ui->ChangeState(UIState::ActionPhase);
    frames.Frame();  // Start: subscribes and, in the action phase, inits the moves
    if (c.win) {
      l.Win();
    } else {
      // The budget is 1, so this start brings it to 0 and the finish below reports the loss.
      tracker->MoveStarted();
      tracker->MoveFinished();  // raises NoMovesLeftEvent -> Lose
      frames.Frame();           // the defeat sequence starts the display's animation
      // The test raises the animation's end itself. The frame before it is needed, because the
      // defeat sequence must have started and be waiting for this event.
      moves.animator->EventFired.Raise("DefeatAnimationComplete");
    }
    // Repeats the end that already happened and then tries the opposite one. Still only one finish
    // may reach the host.
    l.Win();
    l.Lose();  // the other end must not follow
    frames.Run(1.f);
    EXPECT_EQ(finished, (std::vector<std::pair<bool, bool>>{c.expected})) << "smooth " << c.smooth << " win " << c.win;
    // The level is removed at once, so it cannot react to the state changes and lost moves of the
    // next case.
    frames.world.Destroy(&l.Owner());
    frames.world.FlushDestroyed();
  }
}

TEST_F(LevelTest, EnteringPlayInitialisesTheMovesAndAimsTheCamera) {
  GameObject& ground = frames.world.Create("ground");
  ground.GetTransform().SetPosition({2.f, -1.f, 10.f});
  // A box 2 high centred at y = -1 has its top face at y = 0. The marker looks from (2, 8, 4)
  // towards (2, 0, 10), so its ray meets that face at (2, 0, 10), the point expected below.
  ground.AddComponent<BoxCollider>().Size = {20.f, 2.f, 20.f};
  GameObject& mark = frames.world.Create("ap camera");
  mark.GetTransform().SetPosition({2.f, 8.f, 4.f});
  mark.GetTransform().LookAt({2.f, 0.f, 10.f});
  auto& aimed = camera.Aimed;

  Level& l = MakeLevel({Ice(1)}, 7);
  l.SetAPCameraLocation(&mark);
  ui->ChangeState(UIState::ActionPhase);  // before the level starts, as the game manager does
  EXPECT_TRUE(aimed.empty());
  // The level starts in this frame and finds the action phase already active, so it must enter
  // play from the current state without hearing a change.
  frames.Frame();
  EXPECT_EQ(tracker->MovesLeft(), 7);
  ASSERT_EQ(aimed.size(), 1u);
  EXPECT_EQ(aimed[0].second, &mark);
  EXPECT_NEAR(aimed[0].first.x, 2.f, 1e-3f);
  EXPECT_NEAR(aimed[0].first.y, 0.f, 1e-6f) << "the hit point's height is set to 0";
  EXPECT_NEAR(aimed[0].first.z, 10.f, 1e-3f);

  ui->ChangeState(UIState::Finish);
  EXPECT_EQ(aimed.size(), 1u) << "only the action phase starts play";
}

TEST_F(LevelTest, UnlimitedMovesNeverLoseAndDisposeDropsTheHandlers) {
  Level& l = MakeLevel({Ice(1)}, 1);
  l.SetMovesUnlimited(true);
  ui->ChangeState(UIState::ActionPhase);
  frames.Frame();
  // Three moves against a budget of 1 would lose if they were counted.
  for (int i = 0; i < 3; ++i) l.EmulateMovement();
  EXPECT_EQ(tracker->MovesLeft(), 1);

  frames.world.Destroy(&l.Owner());
  frames.world.FlushDestroyed();
  Level& other = MakeLevel({Ice(1)}, 1);
  // Lets the second level start and subscribe first, so that disposing it has handlers to drop.
  frames.Frame();
  bool disposed = false;
  other.Dispose().OnComplete([&] { disposed = true; });
  ui->ChangeState(UIState::ActionPhase);  // no longer heard by the disposed level
  EXPECT_EQ(tracker->MovesLeft(), 1);
  // The disposed level no longer sets up the moves, so the test does it. With a budget of 1, the
  // emulated move below is the last one.
  tracker->InitForLevel(1, true, false);
  other.EmulateMovement();
  frames.Frame();
  EXPECT_TRUE(disposed);
  EXPECT_TRUE(finished.empty()) << "the disposed level no longer hears the loss";
}

TEST_F(LevelTest, EnteringPlaySpawnsTheFieldAndShowsItAfterTheSpawnDelay) {
  // The templates have to be registered before the field is built and spawns its pieces.
  FieldPieces::RegisterTemplates();
  const CoinData* coin = &ContentDatabase::Instance().Coin("Coin 5");
  FieldDesign design;
  design.Columns = design.Rows = 2;
  design.ColumnsWithCells.assign(2, Column{std::vector<Cell>(2)});
  design.CommonCoins = {{coin, 1.f}};
  PlayingField* field = LevelBuilder::BuildField(frames.world, design);
  Level& l = MakeLevel({Ice(1)});
  // The link is needed in both directions: the level spawns and shows the field, and the field
  // knows its level.
  l.SetField(field);
  field->SetLevel(&l);
  ui->ChangeState(UIState::ActionPhase);
  frames.Frame();
  // Two columns of two cells give 4 stacks. They exist right away, while the appearance waits for
  // the delay.
  EXPECT_EQ(field->CoordsToCoins().Size(), 4u) << "spawned as play starts";
  EXPECT_FALSE(field->GridAppeared());
  frames.Run(10.f);
  EXPECT_TRUE(field->GridAppeared());
}

TEST_F(LevelTest, ReducedMotionKeepsTheCameraStillOnALoss) {
  for (bool reduced : {false, true}) {
    ComfortSettings::Apply({.ReducedMotion = reduced});
    // The stub's counter runs on through both passes, so each pass compares with the value it
    // started from.
    const int before = camera.Shakes;
    Level& l = MakeLevel({Ice(1)}, 1);
    ui->ChangeState(UIState::ActionPhase);
    frames.Frame();
    l.Lose();
    EXPECT_EQ(camera.Shakes - before, reduced ? 0 : 1) << "reduced motion " << reduced;
    frames.world.Destroy(&l.Owner());
    frames.world.FlushDestroyed();
  }
  // Comfort settings outlive the test, so the defaults are put back for the tests that follow.
  ComfortSettings::Apply({});
}
