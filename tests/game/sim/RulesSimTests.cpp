// The rules beside the presented field: the rules' view of a field in play answers every
// query as the field does, and the planning bot on the rules.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/UniqueCoinsCollection.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/MovesTracker.hpp"
#include "engine/platform/Random.hpp"
#include "game/field/GameRandom.hpp"
#include "game/rules/FieldQueries.hpp"
#include "game/rules/FieldSpawning.hpp"
#include "game/sim/LevelSession.hpp"
#include "game/sim/LookaheadBot.hpp"
#include "game/sim/RulesBots.hpp"
#include "game/sim/RulesLevel.hpp"
#include "game/sim/SimRunner.hpp"
#include "tests/game/rules/RulesFixture.hpp"

using namespace mf;

namespace {

LevelFile Shipped(const std::string& name) {
  return LevelFile::Load(Resources::FilePath(Resources::Root(), "levels/" + name), ContentDatabase::Instance());
}

}  // namespace

// Levels with ice, locks, barrels, wooden coins and crystals: after every turn the view
// sees the same clickable slots, the same gathers and the same counts as the field.
TEST(RulesSimTest, TheRulesViewOfTheFieldAnswersAsTheFieldDoes) {
  SimRunner::OpenLoop();
  for (const char* name : {"Level 3", "Level 8", "Level 12"}) {
    SCOPED_TRACE(name);
    SimRunner::ResetRun(3);
    const LevelFile file = Shipped(name);
    World world;
    LevelSession session(world, file, LevelSession::Interface::PlayHud);
    int turn = 0;
    for (; turn < 8 && SimRunner::WaitUntilReady(session); ++turn) {
      const PlayingField& field = session.Field();
      const FieldState state = field.RulesState();
      EXPECT_EQ(FieldQueries::GetClickableCoords(state), field.GetClickableCoords());
      for (int x = 0; x < field.Columns(); ++x)
        for (int y = 0; y < field.Rows(); ++y)
          ASSERT_EQ(FieldQueries::CoinsGatheredByTap(state, {x, y}), field.CoinsGatheredByTap({x, y})) << x << "," << y;
      EXPECT_EQ(state.ObstaclesPresent(), field.ObstaclesPresent());
      const auto choice = RulesBots::Greedy(state);
      ASSERT_TRUE(choice);
      EXPECT_EQ(std::make_pair(choice->x, choice->y), *SimRunner::GreedyChoice(session));
      SimRunner::Tap(session, choice->x, choice->y);
    }
    EXPECT_EQ(turn, 8);
  }
}

// The presented field spawns through the rules with the game's generator: the same seed
// gives the same stacks in the same order on the rules alone.
TEST(RulesSimTest, ThePresentedSpawnIsTheRulesSpawn) {
  SimRunner::OpenLoop();
  for (const char* name : {"Level 4", "Level 11"}) {
    SCOPED_TRACE(name);
    SimRunner::ResetRun(21);
    World world;
    LevelSession session(world, Shipped(name), LevelSession::Interface::PlayHud);
    ASSERT_TRUE(SimRunner::WaitUntilReady(session));
    const FieldState presented = session.Field().RulesState();
    Random::Seed(21);
    GameRandom random;
    const FieldState rules = FieldSpawning::Spawn(presented.Setup, random);
    EXPECT_EQ(rules.StackOrder, presented.StackOrder);
    EXPECT_EQ(rules.Stacks, presented.Stacks);
    EXPECT_EQ(rules.ObstaclesPresent(), presented.ObstaclesPresent());
  }
}

// One move left and an ice goal: the biggest merge is far from the ice, the small one
// beside it breaks the ice and wins. Greedy takes the big one; the planner sees the win.
TEST(RulesSimTest, ThePlannerTakesTheTapThatWinsOverTheBiggestMerge) {
  auto setup = std::make_shared<FieldSetup>();
  test::AddRulesKinds(*setup);
  const std::vector<std::string> picture{"I1 4,4 4 2,2 2,2 2"};
  test::DesignCells(*setup, picture);
  setup->Goals = {{GoalType::IceDestruction, NoKind, 1}};
  setup->Moves = 1;
  FieldState state = test::MakeState(setup, picture);
  EXPECT_EQ(RulesBots::Greedy(state), GridCoords(5, 0));
  LookaheadBot planner(1);
  EXPECT_EQ(planner.Choose(state), GridCoords(1, 0));
  // A field without a move gives no choice.
  FieldState stuck = test::MakeState(setup, {"I1 2 4 8 16 32"});
  EXPECT_FALSE(planner.Choose(stuck));
}

// The booster bot takes the use that advances the goals most, only among those in stock,
// and none when no use would help.
TEST(RulesSimTest, TheBoosterBotUsesOnlyWhatHelpsAndWhatItHas) {
  auto setup = std::make_shared<FieldSetup>();
  const test::RulesKinds k = test::AddRulesKinds(*setup);
  setup->Goals = {{GoalType::LockDestruction, NoKind, 1}};
  const std::vector<std::string> picture{"2 L99 4", "8 4 2"};
  test::DesignCells(*setup, picture);
  const FieldState state = test::MakeState(setup, picture);
  (void)k;
  // Only the hammer opens the lock of 99 at once; it wins the level.
  const auto pick = RulesBots::Booster(state, {1, 1, 1});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->Type, BoosterType::Booster_1);
  EXPECT_EQ(pick->At, (GridCoords{1, 1}));
  // Without a hammer nothing reaches the lock: no use is worth it.
  EXPECT_FALSE(RulesBots::Booster(state, {0, 1, 1}));
}
