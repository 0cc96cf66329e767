// The cascade refill and the reshuffle.
#include <gtest/gtest.h>

#include "game/rules/FieldQueries.hpp"
#include "game/rules/FieldSettling.hpp"
#include "game/rules/SeededRandom.hpp"
#include "tests/game/rules/RulesFixture.hpp"

namespace mf {
namespace {

using test::AddRulesKinds;
using test::DesignCells;
using test::MakeState;
using test::Picture;

struct Settling : ::testing::Test {
  std::shared_ptr<FieldSetup> setup = std::make_shared<FieldSetup>();
  test::RulesKinds kinds{};
  SeededRandom random{5};

  FieldState Field(const std::vector<std::string>& picture, std::vector<GoalSetup> goals = {}) {
    kinds = AddRulesKinds(*setup);
    DesignCells(*setup, picture);
    setup->Goals = std::move(goals);
    return MakeState(setup, picture);
  }
};

TEST_F(Settling, StacksFallStraightDownPastBlockedSlotsAndTheTopIsRefilled) {
  struct Case {
    std::vector<std::string> Before, After;
  };
  const std::vector<Case> cases{
      // A gap at the bottom climbs to the top of its column in one pass.
      {{"8 16", "4 16", ". 16"}, {"2 16", "8 16", "4 16"}},
      // Three rows up, past a lock and a void slot.
      {{"8,4 16", "L3 16", "# 16", ". 16"}, {"2 16", "L3 16", "# 16", "8,4 16"}},
      // A lone breakable coin never falls; the scan looks past it.
      {{"8 16", "W 16", ". 16"}, {"2 16", "W 16", "8 16"}},
      // Under another coin it falls with its stack.
      {{"W,8 16", ". 16"}, {"2 16", "W,8 16"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Before.front());
    setup = std::make_shared<FieldSetup>();
    FieldState state = Field(c.Before);
    EXPECT_FALSE(FieldSettling::CascadeRefillField(state, random, nullptr));
    EXPECT_EQ(Picture(state), c.After);
  }
}

TEST_F(Settling, OnlyEscapableCoinsSlideDiagonally) {
  // (1,0) is emptied on an even row; the odd row above looks at column x - 1 = 0.
  for (const char* above : {"C", "8"}) {
    SCOPED_TRACE(above);
    setup = std::make_shared<FieldSetup>();
    FieldState state = Field({std::string(above) + " 16", "4 ."});
    state.LowestReachableRowIndex = 5;  // nothing escapes here
    FieldSettling::CascadeRefillField(state, random, nullptr);
    EXPECT_EQ(state.Top({1, 0})->Kind, std::string(above) == "C" ? kinds.Crystal : kinds.Coin16);
  }
}

TEST_F(Settling, AnEscapableCoinOnTheLowestRowLeavesAndItsTrailCounts) {
  FieldState state = Field({"C 16", ". 16"}, {{GoalType::UniqueCoinDestruction, NoKind, 2}});
  setup->Goals[0].Target = kinds.Crystal;
  state.UpdateObstacles(ObstacleType::Crystal, true);
  TurnResult result;
  EXPECT_TRUE(FieldSettling::CascadeRefillField(state, random, &result));
  // Doomed at once (no other crystal may spawn for its goal), counted when its trail lands.
  EXPECT_EQ(state.WillDestroyCoins, 1);
  EXPECT_EQ(state.GoalProgress[0], 0);
  state.LandGoalTrails(&result);
  EXPECT_EQ(state.WillDestroyCoins, 0);
  EXPECT_EQ(state.GoalProgress[0], 1);
  EXPECT_EQ(*state.ObstacleCount(ObstacleType::Crystal), 0);
  EXPECT_TRUE(state.StackAt({0, 0})->empty());  // the next pass refills it
  EXPECT_FALSE(FieldSettling::CascadeRefillField(state, random, &result));
  EXPECT_EQ(Picture(state), (std::vector<std::string>{"2 16", "2 16"}));
}

TEST_F(Settling, AnEscapeWithItsGoalMetStillLeavesButCountsNothing) {
  FieldState state = Field({"C 16", ". 16"}, {{GoalType::IceDestruction, NoKind, 1}});
  EXPECT_TRUE(FieldSettling::CascadeRefillField(state, random, nullptr));
  EXPECT_EQ(state.GoalProgress[0], 0);
  EXPECT_TRUE(state.StackAt({0, 0})->empty());
}

TEST_F(Settling, AReshuffleLeavesLoneUniqueCoinsAndEndsWithAMove) {
  FieldState state = Field({"2 4 8 16", "W 32 C 2", "4 16 8 32"});
  ASSERT_FALSE(FieldQueries::HasClickableSlot(state));
  const int attempts = FieldSettling::Reshuffle(state, random, nullptr);
  EXPECT_LT(attempts, FieldSettling::MaxReshuffleAttempts);
  EXPECT_TRUE(FieldQueries::HasClickableSlot(state));
  EXPECT_EQ(state.Top({0, 1})->Kind, kinds.Wood);
  EXPECT_EQ(state.Top({2, 1})->Kind, kinds.Crystal);
}

TEST_F(Settling, AFieldWithNoPossibleMoveGetsOneFromTheFallback) {
  FieldState state = Field({"2 4 8"});
  FieldSettling::Reshuffle(state, random, nullptr);
  EXPECT_TRUE(FieldQueries::HasClickableSlot(state));
  int coins = 0;
  for (const PieceStack& stack : state.Stacks) coins += static_cast<int>(stack.size());
  EXPECT_EQ(coins, 4);  // one copy of a top coin on a neighbouring stack
}

}  // namespace
}  // namespace mf
