// The tap: what is ignored, the pull, the evolution, moves and goals, and copies.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/rules/FieldQueries.hpp"
#include "game/rules/FieldSpawning.hpp"
#include "game/rules/FieldTurn.hpp"
#include "game/rules/SeededRandom.hpp"
#include "tests/game/rules/RulesFixture.hpp"

namespace mf {
namespace {

using test::AddRulesKinds;
using test::DesignCells;
using test::MakeState;
using test::Picture;

// Checks what a tap does to a field, from refused taps to wins, losses and repeatable turns. Tests
// draw the field as text, tap it, then compare the returned steps and the changed state with what
// the rules should give. Goals set after the first drawing are followed by a second MakeState, so
// the state that gets tapped is built from a setup that already has them.
struct Turns : ::testing::Test {
  std::shared_ptr<FieldSetup> setup = std::make_shared<FieldSetup>();
  test::RulesKinds kinds{};
  SeededRandom random{7};

  // Call this before using kinds, which stays zeroed until then. The picture's last line is row 0,
  // and a stack reads from bottom to top; needed is how many equal coins an evolution takes.
  FieldState Field(const std::vector<std::string>& picture, int needed = 3) {
    kinds = AddRulesKinds(*setup, needed);
    DesignCells(*setup, picture);
    return MakeState(setup, picture);
  }
};

TEST_F(Turns, TapsThatCannotStartATurnChangeNothing) {
  FieldState state = Field({"# 4,W . I1", "4 4 4,C 4"});
  const FieldState before = state;
  // The first three lie off the 4 x 2 field. Then come the upper row's void, wood-topped, empty
  // and iced cells, and last the stack at (2, 0) with a crystal on top.
  for (GridCoords c : std::vector<GridCoords>{{-1, 0}, {4, 0}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {2, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_FALSE(FieldTurn::Tap(state, c, random).Accepted);
    EXPECT_EQ(state, before);
  }
}

TEST_F(Turns, NoMatchSpendsNoMoveButCountsTowardsTheRecount) {
  FieldState state = Field({"2 4"});
  state.MovesLeft = 3;
  state.MovesPerformed = 3;
  state.Obstacles[static_cast<size_t>(ObstacleType::Ice)] = 9;  // stale: the fifth tap recounts
  state.ObstacleCounted[static_cast<size_t>(ObstacleType::Ice)] = true;
  const TurnResult first = FieldTurn::Tap(state, {0, 0}, random);
  EXPECT_TRUE(first.Accepted);
  EXPECT_FALSE(first.Merged);
  EXPECT_EQ(state.MovesLeft, 3);
  EXPECT_EQ(state.ObstaclesPresent(), 9);
  // The count goes from 4 to 5 here, which sets off the recount: the stale 9 becomes 0 because the
  // field has no ice.
  FieldTurn::Tap(state, {0, 0}, random);
  EXPECT_EQ(state.MovesPerformed, 5);
  EXPECT_EQ(state.ObstaclesPresent(), 0);
  EXPECT_EQ(Picture(state), (std::vector<std::string>{"2 4"}));
}

TEST_F(Turns, EveryMatchingCoinIsPulledAndConsumed) {
  // Five needed; 2 on the tapped stack and 2 on each neighbour make 6: all 6 are eaten.
  FieldState state = Field({"8 4,2,2 8", "16 8,2,2 16", "8 4,2,2 8"}, 5);
  state.MovesLeft = 4;
  const TurnResult turn = FieldTurn::Tap(state, {1, 1}, random);
  EXPECT_TRUE(turn.Merged);
  EXPECT_EQ(turn.Evolved, kinds.Coin4);
  EXPECT_EQ(state.MovesLeft, 3);
  int pulls = 0;
  for (const TurnStep& step : turn.Steps) pulls += step.Kind == TurnStepKind::Pull;
  // One pull for each coin that comes from a neighbour, 2 + 2; the tapped stack's own two are
  // already in place.
  EXPECT_EQ(pulls, 4);
  // The 4 under the pulled 2s stays; the tapped stack keeps its 8 under the new 4.
  const PieceStack& tapped = *state.StackAt({1, 1});
  ASSERT_EQ(tapped.size(), 2u);
  EXPECT_EQ(tapped[0].Kind, kinds.Coin8);
  EXPECT_EQ(tapped[1].Kind, kinds.Coin4);
}

TEST_F(Turns, CoinsUnderADifferentCoinAreNotCountedAndTooFewDoNotEvolve) {
  FieldState state = Field({"4 4 32", "2,2,8,2 2 16"});
  const TurnResult turn = FieldTurn::Tap(state, {1, 0}, random);
  EXPECT_TRUE(turn.Merged);
  EXPECT_EQ(turn.Evolved, NoKind);
  bool withoutEvolution = false;
  for (const TurnStep& step : turn.Steps)
    withoutEvolution |= step.Kind == TurnStepKind::MergeWithoutEvolution && step.Amount == 2;
  EXPECT_TRUE(withoutEvolution);
  // The 8 stops the pull after one coin, so two 2s meet and three are needed. Had the buried pair
  // counted, there would be four and an evolution.
  EXPECT_EQ(Picture(state), (std::vector<std::string>{"4 4 32", "2,2,8 2,2 16"}));
}

TEST_F(Turns, TheLastMoveThatMeetsTheLastGoalWins) {
  FieldState state = Field({"4 4 4"});
  setup->Goals = {{GoalType::Evolution, kinds.Coin8, 1}};
  state = MakeState(setup, {"4 4 4"});
  state.MovesLeft = 1;
  const TurnResult turn = FieldTurn::Tap(state, {1, 0}, random);
  // The tap spends the last move and meets the goal at once, so both endings are possible and the
  // win must take precedence.
  EXPECT_TRUE(state.Won);
  EXPECT_FALSE(state.Lost);
  EXPECT_EQ(state.MovesLeft, 0);
  // The field still settles after the win: the emptied slots are refilled.
  auto won = std::find_if(turn.Steps.begin(), turn.Steps.end(), [](const TurnStep& s) { return s.Kind == TurnStepKind::Won; });
  ASSERT_NE(won, turn.Steps.end());
  EXPECT_NE(std::find_if(won, turn.Steps.end(), [](const TurnStep& s) { return s.Kind == TurnStepKind::Spawned; }),
            turn.Steps.end());
  EXPECT_FALSE(FieldTurn::Tap(state, {1, 0}, random).Accepted);
}

TEST_F(Turns, MovesRunOutOnlyWhenTheyAreCounted) {
  struct Case {
    int32_t Moves;
    bool Unlimited;
    bool Lost;
    int32_t Left;
  };
  for (const Case& c : {Case{1, false, true, 0}, Case{-1, false, false, -1}, Case{1, true, false, 1}}) {
    SCOPED_TRACE(c.Moves);
    setup = std::make_shared<FieldSetup>();
    FieldState state = Field({"4 4 8"});
    // There is no ice to destroy, so this goal cannot be met and no win hides the loss. Two 4s are
    // too few to evolve, yet their merge still costs a counted move.
    setup->Goals = {{GoalType::IceDestruction, NoKind, 1}};
    setup->MovesUnlimited = c.Unlimited;
    state = MakeState(setup, {"4 4 8"});
    state.MovesLeft = c.Moves;
    FieldTurn::Tap(state, {0, 0}, random);
    EXPECT_EQ(state.Lost, c.Lost);
    EXPECT_EQ(state.MovesLeft, c.Left);
  }
}

TEST_F(Turns, AnEmptyTargetEvolutionGoalCountsEveryEvolutionAndOneEventAdvancesEveryMatch) {
  FieldState state = Field({"4 4 4"});
  setup->Goals = {{GoalType::Evolution, NoKind, 2}, {GoalType::Evolution, kinds.Coin8, 1},
                  {GoalType::Evolution, kinds.Coin16, 1}};
  state = MakeState(setup, {"4 4 4"});
  FieldTurn::Tap(state, {1, 0}, random);
  // Three 4s make one 8: the open-ended goal stands at 1 of 2, the Coin8 goal is complete and
  // closes, and the Coin16 goal has not moved.
  EXPECT_EQ(state.GoalProgress, (std::vector<int32_t>{1, 1, 0}));
  EXPECT_EQ(state.GoalOpen, (std::vector<uint8_t>{1, 0, 1}));
}

TEST_F(Turns, PlanningOnACopyLeavesTheFieldAndSameSeedsGiveSameTurns) {
  FieldState state = Field({"2 4 8 2", "4 2 2 8", "8 4 2 4"});
  setup->MaxCoinsInStack = 5;
  setup->CommonCoins = {{kinds.Coin2, 1.f}, {kinds.Coin4, 1.f}, {kinds.Coin8, 1.f}};
  const FieldState before = state;
  FieldState a = state, b = state;
  SeededRandom ra(11), rb(11);
  for (int i = 0; i < 6; ++i) {
    // Asking only a is enough, since b has been equal to it after every earlier turn.
    const std::vector<GridCoords> clickable = FieldQueries::GetClickableCoords(a);
    if (clickable.empty()) break;
    FieldTurn::Tap(a, clickable.front(), ra);
    FieldTurn::Tap(b, clickable.front(), rb);
    EXPECT_EQ(a, b);
  }
  EXPECT_EQ(state, before);
  // Shows that the turns did change the copy; otherwise the check above would prove nothing.
  EXPECT_FALSE(a == before);
}

}  // namespace
}  // namespace mf
