// The tutorial acts on a level of the game scene: the random hint shown a set number of
// times, never during a move; the wooden-coin marker and hand; no candidates never hang.
#include <gtest/gtest.h>

#include "engine/platform/JsonReader.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/tutorial/TutorialControls.hpp"
#include "game/tutorial/TutorialWoodenCoin.hpp"
#include "tests/game/scenes/GameSceneFixture.hpp"

using namespace mf;

namespace {

class TutorialActsTest : public test::GameSceneTest {
protected:
  // A regular level with an act; `details` fixes the first coins.
  void BeginWith(const nlohmann::json& act, const nlohmann::json& details, const char* grid = ".  .  .") {
    nlohmann::json level = nlohmann::json::parse(R"({
      "Name": "Act Test", "LevelType": "Common", "Moves": 30,
      "Goals": [{"Type": "Evolution", "EvolutionTarget": "Coin 20", "CoinAmount": 3}],
      "Field": {"Columns": 3, "Rows": 2, "MaxCoinsInStack": 2,
                "CommonCoins": [{"Data": "Coin 1", "Probability": 1}, {"Data": "Coin 2", "Probability": 1}]}
    })");
    level["TutorialAct"] = act;
    level["Field"]["Grid"] = {"  .  .  .", grid};
    level["Field"]["CellDetails"] = details;
    // First in the catalogue, so that a new player goes straight into it.
    LevelCatalogue catalogue = Shipped();
    catalogue.Tutorials = {std::make_shared<const LevelFile>(
        LevelFile::Read(JsonReader(level, "levels/Act Test.json"), ContentDatabase::Instance()))};
    Begin(catalogue);
    ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  }
  PlayingField& Field() const { return *scene.Manager->CurLevel()->Field(); }
  template <class Act>
  Act* ActOf() const {
    return scene.Manager->CurLevel()->Owner().GetComponent<Act>();
  }
  // Plays the greedy choice as a player would and returns when its move has played out.
  void PlayGreedy() {
    const auto choice = SimRunner::GreedyChoice(Field());
    ASSERT_TRUE(choice.has_value());
    Field().ProcessTapOnSlot(Field().SlotAt({choice->first, choice->second}));
    ASSERT_TRUE(RunUntil([&] { return !Field().MoveActive(); }, 30));
  }
};

nlohmann::json Stacks() {
  return nlohmann::json::parse(R"([
    {"At": [0, 0], "CoinsSpawnConfig": [["Coin 1"]]}, {"At": [1, 0], "CoinsSpawnConfig": [["Coin 1"]]},
    {"At": [2, 0], "CoinsSpawnConfig": [["Coin 5"]]}, {"At": [0, 1], "CoinsSpawnConfig": [["Coin 2"]]},
    {"At": [1, 1], "CoinsSpawnConfig": [["Coin 10"]]}, {"At": [2, 1], "CoinsSpawnConfig": [["Coin 20"]]}
  ])");
}

}  // namespace

TEST_F(TutorialActsTest, TheRandomHintShowsItsCountAfterEachPauseAndNeverDuringAMove) {
  BeginWith({{"Act", "TutorialControls"}, {"TimesHintShown", 2}, {"Delay", 0.5}}, Stacks());
  TutorialControls* act = ActOf<TutorialControls>();
  ASSERT_NE(act, nullptr);
  for (int hint = 0; hint < 2; ++hint) {
    // Not before the pause, then on a slot that would merge.
    RunUntil([] { return false; }, 0.3);
    EXPECT_FALSE(act->HandShown()) << hint;
    ASSERT_TRUE(RunUntil([&] { return act->HandShown(); }, 2)) << hint;
    const std::vector<FieldSlot*> clickable = Field().GetClickableSlots();
    EXPECT_NE(std::find(clickable.begin(), clickable.end(), act->PointedSlot()), clickable.end());
    // Any merging tap counts, and the hand is gone for the whole move.
    const auto choice = SimRunner::GreedyChoice(Field());
    Field().ProcessTapOnSlot(Field().SlotAt({choice->first, choice->second}));
    bool shownInMove = false;
    RunUntil([&] {
      shownInMove = shownInMove || (Field().MoveActive() && act->HandShown());
      return !Field().MoveActive();
    }, 30);
    EXPECT_FALSE(shownInMove) << hint;
    EXPECT_EQ(act->HintsShown(), hint + 1);
  }
  EXPECT_TRUE(act->Finished());
  RunUntil([] { return false; }, 3);
  EXPECT_FALSE(act->HandShown()) << "after the last hint the hand is gone for good";
}

TEST_F(TutorialActsTest, TheWoodenCoinActMarksABreakableCoinAndPointsAtANeighbourThatBreaksIt) {
  nlohmann::json details = Stacks();
  details[4] = {{"At", {1, 1}}, {"HasUniqueCoin", true}, {"UniqueCoinData", "Wooden Coin"}};
  BeginWith({{"Act", "TutorialWoodenCoin"}, {"DelayBeforeHand", 0.5}}, details);
  TutorialWoodenCoin* act = ActOf<TutorialWoodenCoin>();
  ASSERT_NE(act, nullptr);
  ASSERT_TRUE(RunUntil([&] { return act->MarkerShown(); }, 2));
  EXPECT_FALSE(act->HandShown()) << "the hand follows the marker after its delay";
  EXPECT_EQ(act->MarkedSlot(), Field().SlotAt({1, 1}));
  ASSERT_TRUE(RunUntil([&] { return act->HandShown(); }, 2));
  const FieldSlot* pointed = act->PointedSlot();
  ASSERT_NE(pointed, nullptr);
  const auto near = Field().GetSlotsNearBreakableCoins(*Field().SlotAt({1, 1}), Field().GetClickableSlots());
  EXPECT_NE(std::find(near.begin(), near.end(), pointed), near.end());
  // A wooden coin broken (the wood takes three evolutions) ends the act: both pictures go.
  Field().UniqueDestructionPerformed.Raise();
  RunUntil([] { return false; }, 0.1);
  EXPECT_TRUE(act->Finished());
  EXPECT_FALSE(act->HandShown());
  EXPECT_FALSE(act->MarkerShown());
}

// No breakable coin with a neighbour that would break it: the act waits, and neither loops
// nor picks from an empty list; it looks again after the next settled move.
TEST_F(TutorialActsTest, AnActWithNothingToPointAtWaitsForTheNextMove) {
  BeginWith({{"Act", "TutorialWoodenCoin"}, {"DelayBeforeHand", 0.2}}, Stacks());
  TutorialWoodenCoin* act = ActOf<TutorialWoodenCoin>();
  ASSERT_NE(act, nullptr);
  RunUntil([] { return false; }, 1);
  EXPECT_FALSE(act->MarkerShown());
  EXPECT_FALSE(act->Finished());
  PlayGreedy();
  RunUntil([] { return false; }, 0.5);
  EXPECT_FALSE(act->Finished());
}

TEST_F(TutorialActsTest, WoodBrokenBeforeTheHandComesEndsTheActWithoutIt) {
  nlohmann::json details = Stacks();
  details[4] = {{"At", {1, 1}}, {"HasUniqueCoin", true}, {"UniqueCoinData", "Wooden Coin"}};
  BeginWith({{"Act", "TutorialWoodenCoin"}, {"DelayBeforeHand", 1.0}}, details);
  TutorialWoodenCoin* act = ActOf<TutorialWoodenCoin>();
  ASSERT_NE(act, nullptr);
  ASSERT_TRUE(RunUntil([&] { return act->MarkerShown(); }, 2));
  Field().UniqueDestructionPerformed.Raise();
  bool handSeen = false;
  RunUntil([&] {
    handSeen = handSeen || act->HandShown();
    return false;
  }, 2);
  EXPECT_FALSE(handSeen);
  EXPECT_FALSE(act->MarkerShown());
  EXPECT_TRUE(act->Finished());
}
