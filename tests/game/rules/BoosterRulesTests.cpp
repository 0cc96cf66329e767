// The boosters' rules on the shipped chain (5 -> 10 -> 20 -> 50, three, four and four
// needed): the targets each accepts, what each does to the field, goals, and moves.
#include <gtest/gtest.h>

#include "game/rules/FieldBoosters.hpp"
#include "game/rules/FieldQueries.hpp"
#include "game/rules/FieldTurn.hpp"
#include "game/rules/SeededRandom.hpp"
#include "tests/game/rules/RulesFixture.hpp"

namespace mf {
namespace {

using test::DesignCells;
using test::MakeState;
using test::Picture;
using Rows = std::vector<std::string>;

struct ShippedKinds {
  KindId Coin5, Coin10, Coin20, Coin50, Wood, Crystal;
};

struct Boosters : ::testing::Test {
  std::shared_ptr<FieldSetup> setup = std::make_shared<FieldSetup>();
  ShippedKinds k{};
  SeededRandom random{3};

  // Coin 50 stands for the end of the chain here: it has no next kind.
  FieldState Field(const Rows& picture, std::vector<GoalSetup> goals = {}, int moves = 5) {
    k.Coin50 = setup->AddKind({"Coin 50", CoinType::Mergeable, 50, 4, NoKind, ObstacleType::Wood, 0});
    k.Coin20 = setup->AddKind({"Coin 20", CoinType::Mergeable, 20, 4, k.Coin50, ObstacleType::Wood, 0});
    k.Coin10 = setup->AddKind({"Coin 10", CoinType::Mergeable, 10, 4, k.Coin20, ObstacleType::Wood, 0});
    k.Coin5 = setup->AddKind({"Coin 5", CoinType::Mergeable, 5, 3, k.Coin10, ObstacleType::Wood, 0});
    k.Wood = setup->AddKind({"Wooden Coin", CoinType::Breakable, 0, 0, NoKind, ObstacleType::Wood, 3});
    k.Crystal = setup->AddKind({"Crystal", CoinType::Escapable, 0, 0, NoKind, ObstacleType::Crystal, 0});
    setup->CommonCoins = {{k.Coin5, 1.f}};
    setup->MaxCoinsInStack = 1;
    setup->Goals = std::move(goals);
    setup->Moves = moves;
    DesignCells(*setup, picture);
    return MakeState(setup, picture);
  }
  static int Count(const TurnResult& r, TurnStepKind kind) {
    int n = 0;
    for (const TurnStep& s : r.Steps) n += s.Kind == kind;
    return n;
  }
};

TEST_F(Boosters, EachBoosterTakesOnlyTargetsItCanActOn) {
  FieldState state = Field({"# . I1 L7 B", "5 10,W W C 50"});
  struct Case {
    GridCoords At;
    bool Hammer, Coin, MergeAll;
  };
  for (const Case& c : std::vector<Case>{{{-1, 0}, false, false, false},  // outside the grid
                                         {{0, 1}, false, false, false},   // void
                                         {{1, 1}, false, false, false},   // an empty stack
                                         {{2, 1}, true, false, false},    // ice
                                         {{3, 1}, true, false, false},    // lock
                                         {{4, 1}, true, false, false},    // barrel
                                         {{0, 0}, true, true, true},
                                         {{1, 0}, true, false, false},  // a wooden coin on top
                                         {{3, 0}, true, false, false},  // a crystal
                                         {{4, 0}, true, false, true}}) {  // no next kind to become
    SCOPED_TRACE(testing::Message() << c.At.x << "," << c.At.y);
    EXPECT_EQ(FieldBoosters::CanBreakSlotContent(state, c.At), c.Hammer);
    EXPECT_EQ(FieldBoosters::CanForceEvolution(state, c.At), c.Coin);
    EXPECT_EQ(FieldBoosters::CanMergeAll(state, c.At), c.MergeAll);
    const FieldState before = state;
    if (!c.Hammer) { EXPECT_FALSE(FieldBoosters::BreakSlotContent(state, c.At, random).Accepted); }
    if (!c.Coin) { EXPECT_FALSE(FieldBoosters::ForceEvolution(state, c.At, random).Accepted); }
    if (!c.MergeAll) { EXPECT_FALSE(FieldBoosters::MergeAllCoinsMatchingFirstCoin(state, c.At, random).Accepted); }
    EXPECT_EQ(state, before);
  }
  state.Won = true;  // nothing acts on a won field
  EXPECT_FALSE(FieldBoosters::CanBreakSlotContent(state, {0, 0}));
  EXPECT_FALSE(FieldBoosters::CanForceEvolution(state, {0, 0}));
  EXPECT_FALSE(FieldBoosters::CanMergeAll(state, {0, 0}));
}

TEST_F(Boosters, TheHammerTakesTheFirstObstacleOrTheWholeStack) {
  struct Case {
    const char* Name;
    Rows Before;
    GridCoords At;
    Rows After;  // before the refill
  };
  for (const Case& c : std::vector<Case>{
           {"ice: only the ice goes, the slot gets an empty stack", {"5 I2", "10 10"}, {1, 1}, {"5 .", "10 10"}},
           {"a lock of health 7 vanishes", {"5 L7", "10 10"}, {1, 1}, {"5 .", "10 10"}},
           {"a barrel throws no shards", {"5 B", "10 10"}, {1, 1}, {"5 .", "10 10"}},
           {"a stack goes whole", {"5 10,W,5,5", "10 10"}, {1, 1}, {"5 .", "10 10"}},
       }) {
    SCOPED_TRACE(c.Name);
    setup = std::make_shared<FieldSetup>();
    FieldState state = Field(c.Before);
    const TurnResult r = FieldBoosters::SmashSlot(state, c.At);
    EXPECT_TRUE(r.Accepted);
    EXPECT_EQ(Picture(state), c.After);
    EXPECT_EQ(Count(r, TurnStepKind::ShardThrown) + Count(r, TurnStepKind::LockDamaged), 0);
  }
  // Ice over a lock: the lock stays, and the slot is still closed.
  setup = std::make_shared<FieldSetup>();
  FieldState state = Field({"5 I2", "10 10"});
  state.Slot({1, 1}).Locked = true;
  state.Slot({1, 1}).LockHealth = 3;
  FieldBoosters::SmashSlot(state, {1, 1});
  EXPECT_EQ(Picture(state), (Rows{"5 L3", "10 10"}));
}

TEST_F(Boosters, TheHammerSendsTrailsOnlyForOpenGoalsAndSpendsNoMove) {
  FieldState state = Field({"L7 10,5", "W,W C"},
                           {{GoalType::LockDestruction, NoKind, 1}, {GoalType::UniqueCoinDestruction, 0, 1}});
  setup->Goals[1].Target = k.Wood;  // set once the kinds exist
  state.MovesLeft = 2;
  TurnResult lock = FieldBoosters::BreakSlotContent(state, {0, 1}, random);
  EXPECT_EQ(state.GoalProgress, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(state.MovesLeft, 2);
  // Both wooden coins send a trail (the goal is open for each) and count as destroyed
  // until the trails land; the goal stops at its amount.
  TurnResult wood = FieldBoosters::SmashSlot(state, {0, 0});
  EXPECT_EQ(Count(wood, TurnStepKind::Smashed), 2);
  EXPECT_EQ(Count(wood, TurnStepKind::GoalTrailSent), 2);
  EXPECT_EQ(state.WillDestroyCoins, 2);
  FieldBoosters::FinishUse(state, random, wood);
  EXPECT_EQ(state.WillDestroyCoins, 0);
  EXPECT_TRUE(state.Won);
  EXPECT_EQ(state.MovesLeft, 2);
  EXPECT_EQ(Count(lock, TurnStepKind::MoveSpent), 0);
}

TEST_F(Boosters, AnEscapableCoinSmashedCountsForNoGoal) {
  FieldState state = Field({"5 C"}, {{GoalType::UniqueCoinDestruction, 0, 1}});
  setup->Goals[0].Target = k.Crystal;
  const TurnResult r = FieldBoosters::SmashSlot(state, {1, 0});
  EXPECT_EQ(Count(r, TurnStepKind::GoalTrailSent), 0);
  EXPECT_EQ(state.WillDestroyCoins, 0);
}

TEST_F(Boosters, TheCoinBoosterEvolvesTheStackInPlaceAndDamagesLocksByItsWorth) {
  // Three 10s are worth 3 x 10 x 4 = 120 to every lock around.
  {
    FieldState state = Field({"L120 5", "10,10,10 L121"});
    const TurnResult r = FieldBoosters::EvolveStack(state, {0, 0});
    EXPECT_EQ(r.Evolved, k.Coin20);
    EXPECT_EQ(Picture(state), (Rows{". 5", "20,20,20 L1"}));
  }
  // [5, 5, 10] from the top becomes [10, 10, 20] in the same order; worth 5x3 + 5x3 + 10x4.
  {
    setup = std::make_shared<FieldSetup>();
    FieldState state = Field({"L71", "10,5,5"});
    FieldBoosters::EvolveStack(state, {0, 0});
    EXPECT_EQ(Picture(state), (Rows{"L1", "20,10,10"}));
  }
  // A coin with nothing to become (end of the chain, a wooden coin) stays and deals nothing.
  {
    setup = std::make_shared<FieldSetup>();
    FieldState state = Field({"L16", "50,W,5"});
    const TurnResult r = FieldBoosters::EvolveStack(state, {0, 0});
    EXPECT_EQ(Picture(state), (Rows{"L1", "50,W,10"}));
    EXPECT_EQ(Count(r, TurnStepKind::ForceEvolved), 1);
  }
}

TEST_F(Boosters, EveryCoinTheBoosterEvolvesCountsForEvolutionGoals) {
  FieldState state = Field({"10,10,10 5"}, {{GoalType::Evolution, 0, 2}});
  setup->Goals[0].Target = k.Coin20;
  state.MovesLeft = 0;  // the level would be lost, but the evolution wins it first
  const TurnResult r = FieldBoosters::ForceEvolution(state, {0, 0}, random);
  EXPECT_EQ(Count(r, TurnStepKind::GoalTrailSent), 3);  // the third flies, but counts for nothing
  EXPECT_EQ(state.GoalProgress, (std::vector<int32_t>{2}));
  EXPECT_TRUE(state.Won);
  EXPECT_FALSE(state.Lost);
}

TEST_F(Boosters, ABoosterOnTheLastMoveEndsTheLevelAsAMoveWould) {
  FieldState state = Field({"10,10,10 5"}, {{GoalType::IceDestruction, NoKind, 1}});
  state.MovesLeft = 0;
  FieldBoosters::ForceEvolution(state, {0, 0}, random);
  EXPECT_TRUE(state.Lost);
}

TEST_F(Boosters, MergeAllGathersFromTheWholeFieldAndOnlyFreeTops) {
  // Far-apart 10s and a chosen 10: four come together and evolve, though none touch. The
  // 10 under a wooden coin, the iced and the empty slot give nothing; the 10 over a
  // wooden coin is pulled and the wooden coin stays.
  FieldState state = Field({"10 5 5 W,10 5", "5 . 5 5 I1", "10 10,W W,10 5 20"});
  state.MovesLeft = 3;
  TurnResult r = FieldBoosters::StartMergeAll(state, {0, 0});
  EXPECT_EQ(Count(r, TurnStepKind::Pull), 3);
  EXPECT_EQ(r.Steps.back().Kind, TurnStepKind::Gathered);
  EXPECT_EQ(r.Steps.back().Amount, 4);
  // Column by column, row by row.
  EXPECT_EQ(r.Steps[0].From, (GridCoords{0, 2}));
  EXPECT_EQ(r.Steps[1].From, (GridCoords{2, 0}));
  EXPECT_EQ(r.Steps[2].From, (GridCoords{3, 2}));
  EXPECT_EQ(Picture(state), (Rows{". 5 5 W 5", "5 . 5 5 I1", "10,10,10,10 10,W W 5 20"}));
  FieldTurn::FinishTurn(state, {0, 0}, random, r);
  EXPECT_EQ(r.Evolved, k.Coin20);
  EXPECT_EQ(state.MovesLeft, 3);
  EXPECT_EQ(Count(r, TurnStepKind::MoveSpent), 0);
}

TEST_F(Boosters, MergeAllWithTooFewCoinsMergesWithoutEvolving) {
  struct Case {
    const char* Name;
    Rows Before;
    TurnStepKind Ends;
  };
  for (const Case& c : std::vector<Case>{
           {"two 5s where three are needed", {"10 10 20", "5 10 5"}, TurnStepKind::MergeWithoutEvolution},
           {"the chosen stack holds enough alone", {"10 20 10", "5,5,5 10 20"}, TurnStepKind::Consumed},
       }) {
    SCOPED_TRACE(c.Name);
    setup = std::make_shared<FieldSetup>();
    FieldState state = Field(c.Before);
    const TurnResult r = FieldBoosters::MergeAllCoinsMatchingFirstCoin(state, {0, 0}, random);
    EXPECT_TRUE(r.Accepted);
    bool found = false;
    for (const TurnStep& s : r.Steps) found = found || s.Kind == c.Ends;
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace mf
