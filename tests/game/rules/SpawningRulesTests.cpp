// Filling slots: spawn configurations, unique coins within their caps, the weighted table.
#include <gtest/gtest.h>

#include "game/rules/FieldSpawning.hpp"
#include "game/rules/SeededRandom.hpp"
#include "tests/game/rules/RulesFixture.hpp"

namespace mf {
namespace {

using test::AddRulesKinds;
using test::DesignCells;

// Checks how slots get their coins, over a fixture whose one shared setup already has the rule
// kinds registered. Each test designs cells and sets the caps, weights or goals it needs, then
// spawns a whole field or fills single slots of a prepared state. The cap and placement tests
// repeat over many seeds, since one seed shows one outcome; fixed seeds make a failure repeatable.
struct Spawning : ::testing::Test {
  std::shared_ptr<FieldSetup> setup = std::make_shared<FieldSetup>();
  test::RulesKinds kinds = AddRulesKinds(*setup);

  int Count(const FieldState& state, KindId kind) const {
    int n = 0;
    for (const PieceStack& stack : state.Stacks)
      for (const CoinPiece& piece : stack) n += piece.Kind == kind;
    return n;
  }
};

TEST_F(Spawning, DesignedObstaclesUseUpTheCapForUniqueCoins) {
  DesignCells(*setup, {". . . .", ". . . .", "I1 I1 I1 ."});
  setup->UniqueCoins = {{kinds.Wood, 100.f}};
  setup->Goals = {{GoalType::UniqueCoinDestruction, kinds.Wood, 20}};
  setup->MaxCoinsInStack = 3;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SeededRandom random(seed);
    EXPECT_EQ(Count(FieldSpawning::Spawn(setup, random), kinds.Wood), 0);
  }
  // The three iced cells count against the cap, so 5 - 3 leaves two wooden coins; the goal of 20
  // is too far off to limit them.
  setup->MaxObstaclesOnField = 5;  // room for two
  int most = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SeededRandom random(seed);
    most = std::max(most, Count(FieldSpawning::Spawn(setup, random), kinds.Wood));
  }
  // Equality on the largest count checks both sides: no seed goes past two, and at least one
  // reaches it.
  EXPECT_EQ(most, 2);
}

TEST_F(Spawning, UniqueCoinsKeepTheirPlaces) {
  // Crystals never in row 0, never above a void slot, always alone; wooden coins only on
  // top of a fresh stack or right under its top coin.
  DesignCells(*setup, {". . . .", ". . . .", ". . . .", ". # . ."});
  setup->UniqueCoins = {{kinds.Crystal, 50.f}, {kinds.Wood, 1.f}};
  // Goals and cap stay out of reach, so they hold nothing back: 15 usable slots take at most 15
  // lone crystals, or 30 wooden coins at two per stack.
  setup->Goals = {{GoalType::UniqueCoinDestruction, kinds.Crystal, 50},
                  {GoalType::UniqueCoinDestruction, kinds.Wood, 50}};
  setup->MaxObstaclesOnField = 100;
  setup->MaxCoinsInStack = 4;
  int crystals = 0, woods = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SeededRandom random(seed);
    const FieldState state = FieldSpawning::Spawn(setup, random);
    for (int16_t cell : state.StackOrder) {
      const GridCoords c = setup->CoordsOf(cell);
      const PieceStack& stack = state.Stacks[static_cast<size_t>(cell)];
      for (size_t i = 0; i < stack.size(); ++i) {
        if (stack[i].Kind == kinds.Crystal) {
          ++crystals;
          EXPECT_EQ(stack.size(), 1u);
          EXPECT_GT(c.y, 0);
          // Rows count upwards from the last line of the design, so the void is at (1, 0) and a
          // crystal at (1, 1) fails here.
          EXPECT_FALSE(state.Slot({c.x, c.y - 1}).Void);
        }
        if (stack[i].Kind == kinds.Wood) {
          ++woods;
          // A sum, because size() is unsigned and size() - 2 would wrap for a single coin. In a
          // stack of four, indices 2 and 3 pass.
          EXPECT_GE(i + 2, stack.size());
          EXPECT_EQ(stack[i].Health, 2);
        }
      }
    }
  }
  EXPECT_GT(crystals, 0);
  EXPECT_GT(woods, 0);
}

TEST_F(Spawning, AUniqueKindStopsSpawningWhenItsGoalIsCoveredByWhatIsOnTheField) {
  DesignCells(*setup, {". . .", ". . ."});
  setup->UniqueCoins = {{kinds.Wood, 1.f}};
  setup->Goals = {{GoalType::UniqueCoinDestruction, kinds.Wood, 2}};
  setup->MaxObstaclesOnField = 100;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SeededRandom random(seed);
    const FieldState state = FieldSpawning::Spawn(setup, random);
    EXPECT_LE(Count(state, kinds.Wood), 2);
  }
}

TEST_F(Spawning, WeightsShareOutTheOrdinaryCoins) {
  setup->CommonCoins = {{kinds.Coin2, 1.f}, {kinds.Coin4, 1.f}, {kinds.Coin8, 2.f}};
  DesignCells(*setup, {"."});
  FieldState state = FieldState::Blank(setup);
  SeededRandom random(9);
  constexpr int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    // The stack, its flag and the order list are reset together, so each draw starts from a slot
    // without a stack.
    state.Stacks[0].clear();
    state.Slots[0].HasStack = false;
    state.StackOrder.clear();
    FieldSpawning::TrySpawnSingleCoin(state, {0, 0}, 1, false, random, nullptr);
    if (state.Stacks[0].back().Kind == kinds.Coin8) state.MovesPerformed++;  // counts the 8s
  }
  // Coin8 has weight 2 out of 1 + 1 + 2, hence half. Over 20000 draws the share's standard
  // deviation is about 0.0035, well inside 0.02.
  EXPECT_NEAR(state.MovesPerformed / double(draws), 0.5, 0.02);
}

TEST_F(Spawning, ConfigurationsComeInOrderAndNeverOnACellDesignedWithAnObstacle) {
  DesignCells(*setup, {"I1 ."});
  setup->Cells[static_cast<size_t>(setup->Index({0, 0}))].SpawnSequence = {{kinds.Coin16}};
  setup->Cells[static_cast<size_t>(setup->Index({1, 0}))].SpawnSequence = {{kinds.Coin8, kinds.Coin4}, {}};
  SeededRandom random(1);
  FieldState state = FieldSpawning::Spawn(setup, random);
  EXPECT_EQ(test::Picture(state), (std::vector<std::string>{"I1 8,4"}));
  // The ice breaks: the iced cell fills from the table, the second entry is empty and
  // leaves its slot empty, and later fills draw from the table.
  state.Slot({0, 0}).CoveredInIce = false;
  state.EnsureStack({0, 0});
  state.Stacks[static_cast<size_t>(setup->Index({1, 0}))].clear();
  FieldSpawning::FillSlot(state, {0, 0}, false, random, nullptr);
  FieldSpawning::FillSlot(state, {1, 0}, false, random, nullptr);
  EXPECT_EQ(test::Picture(state), (std::vector<std::string>{"2 ."}));
  // Both entries are used up by now: Spawn took the 8,4 and the previous fill took the empty one.
  FieldSpawning::FillSlot(state, {1, 0}, false, random, nullptr);
  EXPECT_EQ(test::Picture(state), (std::vector<std::string>{"2 2"}));
}

}  // namespace
}  // namespace mf
