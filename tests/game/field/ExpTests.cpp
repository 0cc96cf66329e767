/*
 * Plays the single move of a level and checks that the level finishes exactly once, as a win, when
 * that move also meets the goal. One case evolves three 2s into a 4, the other taps beside a
 * crystal. The hooks in Level::Calls record the result, so they are set before the tap and read
 * after the turn has settled.
 */
#include <gtest/gtest.h>
#include "game/content/JuiceSettings.hpp"
#include "game/field/FieldJuice.hpp"
#include "tests/game/field/FieldFixture.hpp"
using namespace mf;
using mf::testing::FieldKinds;
using mf::testing::FieldTest;

TEST_F(FieldTest, ExpLastMove) {
  struct Case { const char* Field; int x; LevelGoal Goal; };
  LevelGoal evo; evo.Type = GoalType::Evolution; evo.EvolutionTarget = FieldKinds::Get("4"); evo.CoinAmount = 1;
  LevelGoal cry; cry.Type = GoalType::UniqueCoinDestruction; cry.UniqueCoinTarget = FieldKinds::Get("C"); cry.UniqueCoinAmount = 1;
  for (const Case& c : {Case{"2,2 | 2 | 4", 0, evo}, Case{"C 4 / 2 2", 1, cry}}) {
    tracker->InitForLevel(1, true, false);
    Make(c.Field);
    Goals({c.Goal});
    std::vector<bool> finished;
    Level::Calls.CurrentLevel = [this] { return level; };
    Level::Calls.FinishLevel = [&](bool win, bool) { finished.push_back(win); printf("finish %d at %f\n", win, Time::GameTime()); };
    Subscription ss = tracker->NoMovesLeftEvent.Subscribe([&]{ printf("nomoves at %f\n", Time::GameTime()); });
    Subscription s2 = field->UniqueCoinDestroyedGoalEvent.Subscribe([&](const CoinData*){ printf("crystal at %f\n", Time::GameTime()); });
    Subscription s3 = field->EvolutionHappenedGoalEvent.Subscribe([&](const CoinData*){ printf("evo at %f\n", Time::GameTime()); });
    Tap(c.x, 0);
    Settle();
    Run(3); printf("%s moves %d\n", Picture().c_str(), tracker->MovesLeft());
    // The hooks hold references to this round's locals, so they are dropped before the ASSERT,
    // which can leave the test early.
    Level::Calls = {};
    ASSERT_EQ(finished.size(), 1u) << c.Field;
    EXPECT_TRUE(finished[0]) << c.Field;
  }
}
