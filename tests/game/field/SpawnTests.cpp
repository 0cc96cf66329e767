// Spawning: spawn configurations, unique coins within the cap and the goals, weights,
// obstacle counts, and the appearance that opens the field.
#include <gtest/gtest.h>

#include <map>

#include "tests/game/field/FieldFixture.hpp"

using namespace mf;
using mf::testing::FieldKinds;
using mf::testing::FieldTest;

namespace {
LevelGoal UniqueGoal(const std::string& id, int amount) {
  LevelGoal goal;
  goal.Type = GoalType::UniqueCoinDestruction;
  goal.UniqueCoinTarget = FieldKinds::Get(id);
  goal.UniqueCoinAmount = amount;
  return goal;
}
int CountKind(const PlayingField& field, const std::string& id) {
  int n = 0;
  for (auto& [c, stack] : field.CoordsToCoins())
    for (auto& coin : stack) n += FieldKinds::IdOf(coin->Data()) == id;
  return n;
}
}  // namespace

// Three fills of one row. Slot 0 gets its first entry, 8,4, then its second, 16, and then, with
// both used, a coin of the table. Slot 2 was designed iced, so its entry is passed over even after
// the ice has gone.
TEST_F(FieldTest, SpawnFillsFromConfigurationsFirstAndNeverFromAnObstacleCellsConfiguration) {
  FieldDesign design;
  design.MaxCoinsInStack = 3;
  Make(". . I1", design);
  StackedCoinsToSpawn first{{FieldKinds::Get("8"), FieldKinds::Get("4")}};
  StackedCoinsToSpawn second{{FieldKinds::Get("16")}};
  FieldDesign configured = field->Design();
  configured.At(0, 0).CoinsSpawnConfig.OrderedSequence = {first, second};
  configured.At(2, 0).CoinsSpawnConfig.OrderedSequence = {second};  // designed iced: never used
  field->SetDesign(configured);
  field->Spawn();
  EXPECT_EQ(Picture().find("8,4"), 0u) << Picture();
  EXPECT_EQ(field->UsedSpawnConfigs({0, 0}), 1);

  field->SlotAt({2, 0})->ClearIce();
  // Emptying the cells leaves the count of used entries alone, which is why the next fill goes on
  // with 16 and does not repeat 8,4.
  field->ClearCells();
  bool again = false;
  field->CascadeRefillField(again);
  EXPECT_EQ(FieldKinds::IdOf(field->TopCoin({0, 0})->Data()), "16") << "the second entry on the second fill";
  EXPECT_EQ(FieldKinds::IdOf(field->TopCoin({2, 0})->Data()), "1")
      << "the ice is gone, its cell still never configured";
  field->ClearCells();
  field->CascadeRefillField(again);
  EXPECT_EQ(FieldKinds::IdOf(field->TopCoin({0, 0})->Data()), "1") << "the configuration is used up";
  EXPECT_EQ(field->UsedSpawnConfigs({0, 0}), 2);
}

TEST_F(FieldTest, UniqueCoinsSpawnWithinTheObstacleCapForOpenGoalsOnly) {
  struct Case {
    const char* Field;
    std::vector<LevelGoal> Goals;
    int MostPerSpawn;  // the cap of 3 less the obstacles designed
  };
  // The goal of 50 is too high to limit these spawns, so the cap decides: 3 - 3 iced cells leaves
  // 0 coins, 3 - 2 leaves 1. In the last case the cap has room and the absent goal decides.
  const Case cases[] = {
      {"I1 I1 I1 . . . / . . . . . .", {UniqueGoal("W", 50)}, 0},
      {"I1 I1 . . . . / . . . . . .", {UniqueGoal("W", 50)}, 1},
      {". . . . . . / . . . . . .", {}, 0},  // no goal asks for it
  };
  for (const Case& c : cases) {
    int seen = 0;
    // One spawn may place fewer coins than allowed, so the upper bound is checked for each seed,
    // but the presence of a coin over all 12 together.
    for (int seed = 1; seed <= 12; ++seed) {
      Random::Seed(static_cast<uint64_t>(seed));
      FieldDesign design;
      design.UniqueCoins = {{FieldKinds::Get("W"), 100.f}};
      MakeDesigned(c.Field, design);
      Goals(c.Goals);
      field->Spawn();
      const int wood = CountKind(*field, "W");
      EXPECT_LE(wood, c.MostPerSpawn) << c.Field;
      seen += wood;
      // Skips the top two coins: a stack of 4 has indices 0 and 1 checked. Adding 2 to i, instead
      // of subtracting it from the unsigned size, keeps stacks of 0 or 1 from wrapping around.
      for (auto& [at, stack] : field->CoordsToCoins())
        for (size_t i = 0; i + 2 < stack.size(); ++i)
          EXPECT_NE(FieldKinds::IdOf(stack[i]->Data()), "W") << "only on top or just beneath the top";
    }
    EXPECT_EQ(seen > 0, c.MostPerSpawn > 0) << c.Field;
  }
}

TEST_F(FieldTest, EscapableCoinsSpawnAloneAndNeverOnRowZeroOrAboveAVoid) {
  for (int seed = 1; seed <= 10; ++seed) {
    Random::Seed(static_cast<uint64_t>(seed));
    FieldDesign design;
    design.UniqueCoins = {{FieldKinds::Get("C"), 100.f}};
    // Well above the goal of 3, so that the goal and not the obstacle cap limits the crystals.
    design.MaxObstaclesOnField = 20;
    // Rows are written top first, so the void is at (1, 1) and the slot over it, (1, 2), must get
    // no crystal.
    MakeDesigned(". . . . / . . . . / . # . . / . . . .", design);
    Goals({UniqueGoal("C", 3)});
    field->Spawn();
    int crystals = 0;
    for (auto& [at, stack] : field->CoordsToCoins()) {
      for (size_t i = 0; i < stack.size(); ++i) {
        if (FieldKinds::IdOf(stack[i]->Data()) != "C") continue;
        ++crystals;
        EXPECT_EQ(stack.size(), 1u) << "nothing is stacked on a crystal";
        EXPECT_GT(at.y, 0);
        EXPECT_FALSE(field->SlotAt({at.x, at.y - 1})->IsVoid());
      }
    }
    EXPECT_LE(crystals, 3) << "no more than the goal still needs";
    EXPECT_EQ(field->ObstaclesToAmountOnField().count(ObstacleType::Crystal)
                  ? field->ObstaclesToAmountOnField().at(ObstacleType::Crystal)
                  : 0,
              crystals);
  }
}

TEST_F(FieldTest, EscapableSpawnTriesOnlyTheFirstCandidateWhileItsGoalNeedsMore) {
  // Draws on the empty top slot of one column; what lies below is pictured. Weights of 100
  // make every draw of a lone candidate succeed.
  struct Case {
    const char* Below;               // the column under the slot, top first
    std::vector<std::string> Table;  // escapable kinds, in table order
    std::vector<std::pair<std::string, int>> Goals;
    std::map<std::string, bool> Spawns;  // kind -> whether some draw placed it
  };
  // In the first case C heads the table with an open goal, so C2 is never placed. In the second C2
  // heads it without a goal, and the draw does not move on to C. With two crystals below, a goal
  // of 2 needs 0 more and a goal of 3 needs 1.
  const Case cases[] = {
      {"1 / 1", {"C", "C2"}, {{"C", 1}, {"C2", 1}}, {{"C", true}, {"C2", false}}},
      {"1 / 1", {"C2", "C"}, {{"C", 1}}, {{"C", false}, {"C2", false}}},  // the first has no goal
      {"C / C", {"C"}, {{"C", 2}}, {{"C", false}}},                       // two already there
      {"C / C", {"C"}, {{"C", 3}}, {{"C", true}}},
  };
  for (const Case& c : cases) {
    FieldDesign design;
    for (const std::string& id : c.Table) design.UniqueCoins.push_back({FieldKinds::Get(id), 100.f});
    std::map<std::string, int> drawn;
    for (int draw = 0; draw < 30; ++draw) {
      // Rebuilt for each draw, so a crystal placed by an earlier draw does not count towards the
      // goal.
      Make(std::string("_ / ") + c.Below, design);
      std::vector<LevelGoal> goals;
      for (auto& [id, amount] : c.Goals) goals.push_back(UniqueGoal(id, amount));
      Goals(goals);
      field->TrySpawnSingleCoin({0, 2}, 1, true);
      ++drawn[FieldKinds::IdOf(field->TopCoin({0, 2})->Data())];
    }
    for (auto& [id, spawns] : c.Spawns) EXPECT_EQ(drawn[id] > 0, spawns) << c.Below << ": " << id;
  }

  // Once the first kind's goal is complete it is banned, and the second becomes the first
  // candidate.
  FieldDesign design;
  design.UniqueCoins = {{FieldKinds::Get("C"), 100.f}, {FieldKinds::Get("C2"), 100.f}};
  MakeDesigned(". / .", design);
  Goals({UniqueGoal("C", 1), UniqueGoal("C2", 5)});
  field->Spawn();
  // One destroyed C meets its goal of 1, which puts the kind on the ban list checked at the end.
  field->UniqueCoinDestroyedGoalEvent.Raise(FieldKinds::Get("C"));
  std::map<std::string, int> drawn;
  for (int draw = 0; draw < 10; ++draw) {
    field->ClearCells();
    field->RecalculateObstacles();
    field->TrySpawnSingleCoin({0, 1}, 1, true);
    ++drawn[FieldKinds::IdOf(field->TopCoin({0, 1})->Data())];
  }
  EXPECT_EQ(drawn["C2"], 10);
  EXPECT_EQ(field->BannedForSpawnUniqueCoinDatas().count(FieldKinds::Get("C")), 1u);
}

TEST_F(FieldTest, OrdinaryCoinsFollowTheirWeights) {
  FieldDesign design;
  design.CommonCoins = {{FieldKinds::Get("1"), 1.f}, {FieldKinds::Get("2"), 1.f}, {FieldKinds::Get("4"), 2.f}};
  Make("_", design);
  std::map<std::string, int> drawn;
  for (int i = 0; i < 2000; ++i) {
    field->TrySpawnSingleCoin({0, 0}, 1, false);
    ++drawn[FieldKinds::IdOf(field->TopCoin({0, 0})->Data())];
    // Clears the single stack after every 50 draws, first at i = 49, so it does not grow to 2000
    // coins.
    if (i % 50 == 49) {
      field->ClearCells();
      Frame();
    }
  }
  // The weights add up to 4, so the 4 is expected in 2/4 of the draws and the 1 in 1/4. Over 2000
  // draws the standard deviation is about 0.011, so the margin of 0.04 is more than three
  // deviations wide.
  EXPECT_NEAR(drawn["4"] / 2000.0, 0.5, 0.04);
  EXPECT_NEAR(drawn["1"] / 2000.0, 0.25, 0.04);
}

TEST_F(FieldTest, AppearanceOpensTheFieldOnlyAtItsEnd) {
  MakeDesigned(". . L2 / . I1 .");
  field->Spawn();
  EXPECT_FALSE(field->GridAppeared());
  bool completed = false;
  field->GridAppear([&] { completed = true; });
  Run(0.2);
  EXPECT_FALSE(field->GridAppeared()) << "taps wait for the end of the appearance";
  EXPECT_FALSE(completed);
  Run(10.0);
  EXPECT_TRUE(completed);
  EXPECT_TRUE(field->GridAppeared());
  for (auto& [c, stack] : field->CoordsToCoins())
    for (size_t i = 0; i < stack.size(); ++i) {
      EXPECT_TRUE(stack[i]->Visible());
      EXPECT_NEAR(stack[i]->GetTransform().LocalPosition().x, 0.f, 1e-5f);
      // Coins rest one offset apart, and the lowest is already one offset above the slot's origin:
      // indices 0 and 1 sit at 1 and 2 offsets.
      EXPECT_NEAR(stack[i]->GetTransform().LocalPosition().y, field->CoinYOffset() * (i + 1), 1e-5f);
    }
}
