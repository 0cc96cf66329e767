// The cascade refill: falls, the scan past obstacles, escapes; and the reshuffle.
#include <gtest/gtest.h>

#include "engine/tween/WaitFor.hpp"
#include "tests/game/field/FieldFixture.hpp"

using namespace mf;
using mf::testing::FieldKinds;
using mf::testing::FieldTest;

namespace {
// The ids of a stack, bottom first; "new" when it holds only coins of the table (1s).
std::string Stack(const PlayingField& field, GridCoords c) {
  const CoinStack* stack = field.StackAt(c);
  if (!stack) return "none";
  std::string out;
  bool fresh = !stack->empty();
  for (auto& coin : *stack) {
    const std::string id = FieldKinds::IdOf(coin->Data());
    fresh &= id == "1";
    out += (out.empty() ? "" : ",") + id;
  }
  return fresh ? "new" : out.empty() ? "_" : out;
}
}  // namespace

TEST_F(FieldTest, OnePassLetsStacksFallStraightPastObstaclesAndRefillsFromTheTop) {
  struct Case {
    const char* Field;               // one column
    std::vector<std::string> After;  // row 0 first
  };
  const Case cases[] = {
      {"4 / 2 / _", {"2", "4", "new"}},                  // every stack one slot lower
      {"8 / L2 / # / _", {"8", "none", "none", "new"}},  // straight past a lock and a void
      {"4 / W / _", {"4", "W", "new"}},                  // a lone breakable stays; the scan looks past it
      {"4 / 2,W / _", {"2,W", "4", "new"}},              // under a coin it falls with its stack
      {"_ / 4 / _ / 2", {"2", "4", "new", "new"}},       // gaps climb to the top in one pass
  };
  for (const Case& c : cases) {
    Make(c.Field);
    bool again = true;
    field->CascadeRefillField(again);
    EXPECT_FALSE(again) << c.Field;
    for (int y = 0; y < field->Rows(); ++y)
      EXPECT_EQ(Stack(*field, {0, y}), c.After[static_cast<size_t>(y)]) << c.Field << " row " << y;
  }
}

TEST_F(FieldTest, OnlyEscapableCoinsSlideDiagonally) {
  // The emptied slot (1,2) sits on an even row; above it the odd row 3 is shifted right, so
  // its diagonal neighbour above is (0,3).
  for (const char* top : {"C", "8"}) {
    Make(std::string(top) + R"( 4
                                 2  _
                                 2  2
                                 2  2)");
    bool again = true;
    field->CascadeRefillField(again);
    EXPECT_FALSE(again) << "row 2 is not the lowest reachable row";
    if (std::string(top) == "C") {
      EXPECT_EQ(Stack(*field, {1, 2}), "C");
      EXPECT_EQ(Stack(*field, {0, 3}), "new");
      EXPECT_EQ(Stack(*field, {1, 3}), "4");
    } else {
      EXPECT_EQ(Stack(*field, {1, 2}), "4") << "an ordinary stack falls straight down its column";
      EXPECT_EQ(Stack(*field, {0, 3}), "8");
      EXPECT_EQ(Stack(*field, {1, 3}), "new");
    }
  }
}

TEST_F(FieldTest, EscapableCoinLeavesAtTheLowestReachableRowAndCountsWhenItsTrailArrives) {
  for (bool goalOpen : {true, false}) {
    Make("C / _");
    LevelGoal goal;
    goal.Type = GoalType::UniqueCoinDestruction;
    goal.UniqueCoinTarget = FieldKinds::Get("C");
    goal.UniqueCoinAmount = 1;
    LevelGoal other;
    other.Type = GoalType::IceDestruction;
    other.IceDestructionAmount = 1;
    Goals(goalOpen ? std::vector<LevelGoal>{goal, other} : std::vector<LevelGoal>{other});
    std::vector<const CoinData*> counted;
    Subscription s =
        field->UniqueCoinDestroyedGoalEvent.Subscribe([&](const CoinData* kind) { counted.push_back(kind); });
    const int crystals = field->ObstaclesToAmountOnField().at(ObstacleType::Crystal);

    bool again = false;
    Sequence pass = field->CascadeRefillField(again);
    EXPECT_TRUE(again) << "the escape emptied a slot";
    EXPECT_EQ(Stack(*field, {0, 0}), "_") << "emptied at once, so the next pass refills it";
    EXPECT_EQ(Stack(*field, {0, 1}), "new");
    EXPECT_EQ(field->ObstaclesToAmountOnField().at(ObstacleType::Crystal), crystals - 1);
    EXPECT_EQ(field->WillDestroyCoins(), goalOpen ? 1 : 0) << "doomed from the moment it is marked";

    Run(pass.Duration() + 0.05);
    EXPECT_EQ(field->WillDestroyCoins(), goalOpen ? 1 : 0) << "doomed until its trail arrives";
    field->CascadeRefillField(again);
    EXPECT_FALSE(again);
    EXPECT_EQ(Stack(*field, {0, 0}), "new") << "the second pass refills the slot";
    Run(1.0);
    EXPECT_EQ(counted.size(), goalOpen ? 1u : 0u);
    EXPECT_EQ(field->WillDestroyCoins(), 0);
  }
}

TEST_F(FieldTest, EscapingCoinIsNotReplacedForTheGoalItMeetsAndLeavesTheCoinsBeneathIt) {
  // The goal needs one crystal and the table would place one wherever the cap allows: the
  // refill of the pass in which the only crystal escapes must not spawn another.
  struct Case {
    const char* Field;
    const char* LeftBehind;  // at (0, 0) once the crystal has left
  };
  for (const Case& c : {Case{"C / _", "_"}, Case{"4,C / _", "4"}}) {
    FieldDesign design;
    design.UniqueCoins = {{FieldKinds::Get("C"), 100.f}};
    Make(c.Field, design);
    LevelGoal goal;
    goal.Type = GoalType::UniqueCoinDestruction;
    goal.UniqueCoinTarget = FieldKinds::Get("C");
    goal.UniqueCoinAmount = 1;
    Goals({goal});
    bool again = false;
    Sequence pass = field->CascadeRefillField(again);
    EXPECT_TRUE(again) << c.Field;
    EXPECT_EQ(Stack(*field, {0, 0}), c.LeftBehind) << c.Field << ": only the crystal leaves its stack";
    EXPECT_EQ(Stack(*field, {0, 1}), "new") << c.Field << ": no second crystal for a goal this one meets";
    Run(pass.Duration() + 1.0);
    EXPECT_FALSE(level->IsGoalOpen(level->Goals()[0]));
    EXPECT_EQ(field->WillDestroyCoins(), 0);
    int coins = 0;
    for (auto& [at, stack] : field->CoordsToCoins()) coins += static_cast<int>(stack.size());
    int pieces = 0;
    for (int x = 0; x < field->Columns(); ++x)
      for (int y = 0; y < field->Rows(); ++y)
        pieces += static_cast<int>(field->SlotAt({x, y})->Owner().GetComponentsInChildren<Coin>(true).size());
    EXPECT_EQ(pieces, coins) << c.Field << ": no coin piece is left on a slot outside its stack";
  }
}

TEST_F(FieldTest, ReshuffleKeepsLoneUniqueCoinsAndAlwaysLeavesAMove) {
  // Four different tops: no arrangement makes a move, so the bounded retries end in the
  // fallback, which copies a top coin onto a neighbour.
  Make("W 4 C / 2 8 1");
  ASSERT_FALSE(field->HasClickableSlot());
  Sequence shuffle = field->Reshuffle();
  EXPECT_TRUE(field->HasClickableSlot());
  EXPECT_TRUE(field->LastReshuffleUsedFallback());
  EXPECT_EQ(field->LastReshuffleAttempts(), PlayingField::MaxReshuffleAttempts);
  EXPECT_EQ(Stack(*field, {0, 1}), "W");
  EXPECT_EQ(Stack(*field, {2, 1}), "C");
  Run(shuffle.Duration() + 0.1);
  EXPECT_FALSE(shuffle.IsActive());
  for (auto& [c, stack] : field->CoordsToCoins())
    for (size_t i = 0; i < stack.size(); ++i) {
      EXPECT_TRUE(stack[i]->Visible());
      EXPECT_NEAR(
          glm::length(stack[i]->GetTransform().LocalPosition() - glm::vec3(0.f, field->CoinYOffset() * (i + 1), 0.f)),
          0.f, 1e-4f)
          << "each coin ends on its new slot";
    }

  // Random fields: the stacks only trade places and a move always exists afterwards.
  const char* tokens[] = {"1", "2", "4", "8", "16", "2,4", "W", "C", "4,W", "L1", "#"};
  for (int round = 0; round < 40; ++round) {
    std::string text;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) text += std::string(y == 0 && x < 2 ? "4" : tokens[Random::RandomInt(0, 11)]) + " ";
      text += "\n";
    }
    Make(text);
    std::multiset<std::string> before, after;
    for (auto& [c, stack] : field->CoordsToCoins()) before.insert(Stack(*field, c));
    field->Reshuffle();
    for (auto& [c, stack] : field->CoordsToCoins()) after.insert(Stack(*field, c));
    ASSERT_TRUE(field->HasClickableSlot()) << text;
    if (!field->LastReshuffleUsedFallback()) {
      EXPECT_EQ(before, after) << text;
    }
  }
}

TEST_F(FieldTest, TurnWithoutAMoveLeftReshufflesBeforeFinishingTheMove) {
  tracker->InitForLevel(1, true, false);
  int lost = 0;
  Subscription s = tracker->NoMovesLeftEvent.Subscribe([&] { ++lost; });
  // After the merge the refilled slot holds only 1s beside a 2 and an 8: no move left.
  Make("2 | 2 | 8");
  Tap(0, 0);
  bool reshuffled = false;
  for (int frame = 0; frame < 3000 && field->MoveActive(); ++frame) {
    Frame();
    reshuffled |= field->LastReshuffleAttempts() > 0;
    if (reshuffled && field->MoveActive()) {
      EXPECT_EQ(lost, 0) << "the loss waits for the reshuffle to end";
    }
  }
  EXPECT_TRUE(reshuffled);
  EXPECT_TRUE(field->HasClickableSlot());
  EXPECT_EQ(lost, 1);
}
