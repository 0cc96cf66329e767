// The simulator's building blocks: taps through the camera, the bots, repeatable output.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/FieldReferer.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/sim/LevelSession.hpp"
#include "game/sim/SimRunner.hpp"

using namespace mf;

namespace {
// Callers pass the bare level name, such as "Level 1", without the .json ending that the path
// given to RunGames spells out.
LevelFile Shipped(const std::string& name) {
  return LevelFile::Load(Resources::FilePath(Resources::Root(), "levels/" + name), ContentDatabase::Instance());
}
}  // namespace

// Taps go through the UI first: a slot under a HUD panel could never be tapped.
TEST(SimTest, EverySlotsScreenPointHitsThatSlot) {
  SimRunner::OpenLoop();
  for (const char* name : {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5"}) {
    // The reset comes before the world and session are built, so every level in the loop starts
    // from the same state, whatever the previous one left.
    SimRunner::ResetRun(5);
    World world;
    LevelSession session(world, Shipped(name), LevelSession::Interface::PlayHud);
    ASSERT_TRUE(SimRunner::WaitUntilReady(session)) << name;
    const PlayingField& field = session.Field();
    // Proves that the UI query does answer true somewhere. Without this, the "not under the HUD"
    // checks below would also pass with no HUD at all.
    ASSERT_TRUE(UISystem::Get().IsPointerOverUI({60.f, 60.f})) << "the goals panel, top left, takes presses";
    for (int x = 0; x < field.Columns(); ++x)
      for (int y = 0; y < field.Rows(); ++y) {
        const FieldSlot* slot = field.SlotAt({x, y});
        // Void cells offer nothing to tap, so neither check applies to them.
        if (slot->IsVoid()) continue;
        EXPECT_FALSE(UISystem::Get().IsPointerOverUI(session.ScreenPointOf({x, y})))
            << name << " (" << x << ", " << y << ") lies under the HUD";
        // The ray ignores the UI, so it would still hit a slot hidden by a panel; that is why the
        // pointer check above is separate.
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast(world, session.MainCamera().ScreenPointToRay(session.ScreenPointOf({x, y})), 100.f, &hit))
            << name << " (" << x << ", " << y << ")";
        const FieldReferer* referer = hit.Object->GetComponent<FieldReferer>();
        ASSERT_NE(referer, nullptr);
        // Compares slot identity, so a ray that lands on a neighbour's collider fails even though
        // it hit something.
        EXPECT_EQ(referer->GetFieldSlot(), slot) << name << " (" << x << ", " << y << ")";
      }
  }
}

TEST(SimTest, GreedyTakesTheTapGatheringMostCoinsFirstInSlotOrder) {
  SimRunner::OpenLoop();
  SimRunner::ResetRun(2);
  World world;
  LevelSession session(world, Shipped("Level 1"));
  ASSERT_TRUE(SimRunner::WaitUntilReady(session));
  const PlayingField& field = session.Field();
  auto choice = SimRunner::GreedyChoice(session);
  ASSERT_TRUE(choice);
  // Read before the tap below, because the merge changes the stacks these counts come from.
  const int best = field.CoinsGatheredByTap({choice->first, choice->second});
  for (int x = 0; x < field.Columns(); ++x)
    for (int y = 0; y < field.Rows(); ++y) {
      const int gathered = field.CoinsGatheredByTap({x, y});
      EXPECT_LE(gathered, best);
      // The first slot reaching the best count must be the chosen one. If (0, 1) and (2, 0) both
      // gather 3, this scan meets (0, 1) first, so the choice must be (0, 1).
      if (gathered == best) {
        EXPECT_EQ(std::make_pair(x, y), *choice) << "ties go to the first slot by x, then y";
        // The break leaves only the inner loop; moving x to the end stops the outer one too.
        x = field.Columns();
        break;
      }
    }
  const SimRunner::TapResult tap = SimRunner::Tap(session, choice->first, choice->second);
  EXPECT_TRUE(tap.Merged);
  EXPECT_TRUE(session.Settled());
}

TEST(SimTest, SameLevelAndSeedGiveTheSameOutput) {
  const std::string level = (Resources::Root() / "levels/Level 2.json").string();
  // Each run writes to fresh streams and its full text is kept, so the comparison covers the whole
  // output and not just the totals.
  std::string runs[2];
  for (std::string& run : runs) {
    std::ostringstream out, err;
    ASSERT_EQ(SimRunner::RunGames(level, 3, "random", 9, out, err), 0) << err.str();
    run = out.str();
  }
  EXPECT_EQ(runs[0], runs[1]);
  // Two empty outputs would also be equal, so this makes sure the games were really reported.
  EXPECT_NE(runs[0].find("\"games\": 3"), std::string::npos);

  std::ostringstream out, err;
  // An unreadable level gives exit code 2, with the reason on the error stream only, and the
  // output stream stays empty.
  EXPECT_EQ(SimRunner::RunGames("/nowhere/level.json", 1, "greedy", 1, out, err), 2);
  EXPECT_EQ(err.str(), "/nowhere/level.json: /: a readable file (No such file or directory)\n");
  EXPECT_TRUE(out.str().empty());
}

// The trail that wins the level lands in the tween step, after the turn has resumed in the
// same frame: a level won on its last move is won at any frame rate, never lost.
TEST(SimTest, ALevelWonOnItsLastMoveIsWonAtAnyFrameStep) {
  const std::string scenario = std::string(MINTFALL_SOURCE_DIR) + "/tests/scenarios/last_move_wins.json";
  // 0.021 s is about 47.6 frames a second and does not divide a second evenly, unlike the other
  // steps.
  for (double step : {1.0 / 30.0, 1.0 / 50.0, 1.0 / 60.0, 1.0 / 144.0, 0.021}) {
    SimRunner::OpenLoop(step);
    std::ostringstream out, err;
    ASSERT_EQ(SimRunner::RunScenario(scenario, std::nullopt, out, err), 0) << err.str();
    const auto result = nlohmann::json::parse(out.str());
    EXPECT_TRUE(result["won"].get<bool>()) << "step " << step;
    EXPECT_FALSE(result["lost"].get<bool>()) << "step " << step;
    // Zero moves left confirms that the win really came on the last move; a win with moves to
    // spare would not exercise this case.
    EXPECT_EQ(result["moves_left"], 0) << "step " << step;
  }
  // Puts back a 60 Hz step, so that tests run later in the same process do not inherit 0.021.
  SimRunner::OpenLoop(1.0 / 60.0);
}
