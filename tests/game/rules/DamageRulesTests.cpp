// Obstacle damage around an evolution.
#include <gtest/gtest.h>

#include "game/rules/FieldDamage.hpp"
#include "game/rules/FieldTurn.hpp"
#include "game/rules/SeededRandom.hpp"
#include "tests/game/rules/RulesFixture.hpp"

namespace mf {
namespace {

using test::AddRulesKinds;
using test::DesignCells;
using test::MakeState;
using test::Picture;

struct Damage : ::testing::Test {
  std::shared_ptr<FieldSetup> setup = std::make_shared<FieldSetup>();
  test::RulesKinds kinds{};

  FieldState Field(const std::vector<std::string>& picture, std::vector<GoalSetup> goals = {}) {
    kinds = AddRulesKinds(*setup);
    DesignCells(*setup, picture);
    setup->Goals = std::move(goals);
    FieldState state = MakeState(setup, picture);
    for (const SlotState& slot : state.Slots) {
      if (slot.Locked) state.UpdateObstacles(ObstacleType::Lock, true);
      if (slot.CoveredInIce) state.UpdateObstacles(ObstacleType::Ice, true);
      if (slot.HasBarrel) state.UpdateObstacles(ObstacleType::Barrel, true);
    }
    return state;
  }
};

TEST_F(Damage, LocksLoseTheFullDamageAndOpenAtZero) {
  FieldState state = Field({"L3 . L12", "L2 . L5"}, {{GoalType::LockDestruction, NoKind, 3}});
  TurnResult result;
  FieldDamage::DamageLocks(state, {1, 1}, 10, &result);
  state.LandGoalTrails(&result);
  // Every neighbour of (1,1) loses the full 10, clamped to its health; (0,0) is no neighbour.
  EXPECT_EQ(Picture(state), (std::vector<std::string>{". . L2", "L2 . ."}));
  EXPECT_TRUE(state.StackAt({0, 1}) && state.StackAt({2, 0}));
  EXPECT_EQ(*state.ObstacleCount(ObstacleType::Lock), 2);
  EXPECT_EQ(state.GoalProgress[0], 2);
  EXPECT_FALSE(state.Won);
}

TEST_F(Damage, IceLosesOnePointPerEvolutionAndASlotWithTwoObstaclesIsSpared) {
  FieldState state = Field({". . .", "I2 . L4"}, {{GoalType::IceDestruction, NoKind, 1}});
  state.Slot({2, 0}).CoveredInIce = true;  // locked and iced: neither routine hits it
  state.Slot({2, 0}).IceHealth = 1;
  FieldDamage::DamageSurroundings(state, {1, 0}, 9, nullptr);
  EXPECT_EQ(state.Slot({0, 0}).IceHealth, 1);
  EXPECT_EQ(state.Slot({2, 0}).LockHealth, 4);
  EXPECT_EQ(state.Slot({2, 0}).IceHealth, 1);
  FieldDamage::DamageSurroundings(state, {1, 0}, 9, nullptr);
  EXPECT_FALSE(state.Slot({0, 0}).CoveredInIce);
  EXPECT_FALSE(state.Won) << "counted when its trail lands";
  state.LandGoalTrails(nullptr);
  EXPECT_TRUE(state.Won);
}

TEST_F(Damage, OnlyTheTopBreakableCoinIsHitAndDiesAtZeroHealth) {
  FieldState state = Field({"2,W . W,2"}, {{GoalType::UniqueCoinDestruction, 0, 1}});
  setup->Goals[0].Target = kinds.Wood;
  FieldDamage::DamageSurroundingBreakableCoins(state, {1, 0}, nullptr);
  EXPECT_EQ(state.Top({0, 0})->Health, 1);
  EXPECT_EQ(state.Top({2, 0})->Kind, kinds.Coin2);  // the wooden coin under the 2 is safe
  FieldDamage::DamageSurroundingBreakableCoins(state, {1, 0}, nullptr);
  state.LandGoalTrails(nullptr);
  EXPECT_EQ(Picture(state), (std::vector<std::string>{"2 . W,2"}));
  EXPECT_EQ(*state.ObstacleCount(ObstacleType::Wood), -1);  // the picture's coins were never counted
  EXPECT_TRUE(state.Won);
}

TEST_F(Damage, EveryBreakSendsATrailButAMetGoalCountsOnce) {
  // Two covers break beside one evolution while the goal needs one more: both trails fly
  // (the goal was open when they left), the first lands and completes it, the second
  // changes nothing.
  FieldState state = Field({"I1 . I1"}, {{GoalType::IceDestruction, NoKind, 1}, {GoalType::LockDestruction, NoKind, 1}});
  TurnResult result;
  FieldDamage::DamageSurroundingIce(state, {1, 0}, &result);
  state.LandGoalTrails(&result);
  int sent = 0, advanced = 0;
  for (const TurnStep& step : result.Steps) {
    sent += step.Kind == TurnStepKind::GoalTrailSent;
    advanced += step.Kind == TurnStepKind::GoalAdvanced;
  }
  EXPECT_EQ(sent, 2);
  EXPECT_EQ(advanced, 1);
  EXPECT_EQ(state.GoalProgress, (std::vector<int32_t>{1, 0}));
  EXPECT_FALSE(state.Won);
}

TEST_F(Damage, ABurstingBarrelThrowsOneShardOnEveryStackAroundIt) {
  // The evolution at (1,1) bursts the barrel at (1,0), which throws onto its neighbours.
  // The emptied source (0,1) has its stack and takes one too; (1,1) gets it on the new 8;
  // (0,0), out of the evolution's reach, is topped by a shard already.
  FieldState state = Field({"2 16 8", "4 4,4 8", "8,S B 16"}, {{GoalType::BarrelDestruction, NoKind, 1}});
  SeededRandom random(3);
  const TurnResult turn = FieldTurn::Tap(state, {1, 1}, random);
  std::vector<GridCoords> shards;
  bool burstBeforeShards = false;
  for (const TurnStep& step : turn.Steps) {
    if (step.Kind == TurnStepKind::BarrelBurst) burstBeforeShards = shards.empty();
    if (step.Kind == TurnStepKind::ShardThrown) shards.push_back(step.At);
  }
  EXPECT_TRUE(burstBeforeShards);
  EXPECT_EQ(shards, (std::vector<GridCoords>{{1, 1}, {2, 0}, {0, 1}}));
  EXPECT_EQ(*state.ObstacleCount(ObstacleType::Wood), 3);
  EXPECT_TRUE(state.Won);
}

TEST_F(Damage, ABarrelWithNoStackAroundThrowsNothing) {
  FieldState state = Field({"# #", "B #"});
  TurnResult result;
  FieldDamage::DamageSurroundingBarrels(state, {0, 1}, &result);
  EXPECT_FALSE(state.Slot({0, 0}).HasBarrel);
  for (const TurnStep& step : result.Steps) EXPECT_NE(step.Kind, TurnStepKind::ShardThrown);
  // The burst slot itself got an empty stack; a second burst elsewhere could throw onto it.
  EXPECT_TRUE(state.StackAt({0, 0}) && state.StackAt({0, 0})->empty());
}

}  // namespace
}  // namespace mf
