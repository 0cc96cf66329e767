// The lose screen's missed goals: one entry per open goal, a coin goal with its number.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Label.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/flow/Level.hpp"
#include "game/ui/UIMissedGoals.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

// One goal is met and one stays open, so the count shows that met goals are left out, and the
// label shows which coin was missed.
TEST(UIMissedGoalsTest, OpenGoalsOnlyAndTheCoinToMakeCarriesItsNumber) {
  test::Frames frames;
  GameObject& canvas = frames.world.Create("Canvas");
  canvas.AddComponent<Canvas>();
  UIMissedGoals& missed = UIMissedGoals::Create(canvas);
  GameObject& go = frames.world.Create("Level");
  // The goals are set before activation, so the level starts with them.
  go.SetActive(false);
  Level& level = go.AddComponent<Level>();
  const CoinData& ten = ContentDatabase::Instance().Coin("Coin 10");
  level.SetGoals({LevelGoal{.Type = GoalType::IceDestruction, .IceDestructionAmount = 1},
                  LevelGoal{.Type = GoalType::Evolution, .EvolutionTarget = &ten, .CoinAmount = 2}});
  go.SetActive(true);
  // The ice goal asks for one piece, so this single event completes it; the coin goal remains at 0
  // of 2.
  level.ProcessIceDestruction();  // the ice goal is met

  missed.ShowFor(&level);
  frames.Frame();
  EXPECT_EQ(missed.Shown(), 1);
  bool number = false;
  // The search covers the labels anywhere under the panel, so the test does not depend on how an
  // entry is laid out.
  for (const Label* label : missed.Owner().GetComponentsInChildren<Label>())
    number = number || label->Text() == std::to_string(ten.Denomination());
  EXPECT_TRUE(number) << "the missed coin goal shows which coin";
}
