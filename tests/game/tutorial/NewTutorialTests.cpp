// The staged tutorial in the game scene: locked stages, the change of stage undoing what
// the previous one set up, stages whose target is gone, the end, and the shipped tutorials
// played through by the autoplay.
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/platform/LogCapture.hpp"
#include "engine/render/Camera.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/autoplay/StateShots.hpp"
#include "game/tutorial/GameTutorials.hpp"
#include "engine/ui/Image.hpp"  // BoosterButton.hpp holds handles to images
#include "game/ui/BoosterButton.hpp"
#include "game/tutorial/NewTutorial.hpp"
#include "game/tutorial/SkipTutorialHint.hpp"
#include "game/tutorial/TutorialHand.hpp"
#include "game/tutorial/TutorialOverlay.hpp"
#include "tests/game/scenes/GameSceneFixture.hpp"

using namespace mf;

namespace {

// A small tutorial level whose first coins are fixed: (0, 0) and (1, 0) hold 1s side by
// side, (2, 1) is iced.
nlohmann::json StagedLevel(const nlohmann::json& stages) {
  nlohmann::json level = nlohmann::json::parse(R"({
    "Name": "Tutorial Test",
    "LevelType": "Tutorial",
    "Moves": 30,
    "Goals": [{"Type": "Evolution", "EvolutionTarget": "Coin 20", "CoinAmount": 3}],
    "Field": {
      "Columns": 3, "Rows": 2,
      "Grid": ["  .  .  I1", ".  .  ."],
      "CellDetails": [
        {"At": [0, 0], "CoinsSpawnConfig": [["Coin 1"]]},
        {"At": [1, 0], "CoinsSpawnConfig": [["Coin 1"]]},
        {"At": [2, 0], "CoinsSpawnConfig": [["Coin 5"]]},
        {"At": [0, 1], "CoinsSpawnConfig": [["Coin 2"]]},
        {"At": [1, 1], "CoinsSpawnConfig": [["Coin 10"]]}
      ],
      "CommonCoins": [{"Data": "Coin 1", "Probability": 1}, {"Data": "Coin 2", "Probability": 1}],
      "MaxCoinsInStack": 2
    }
  })");
  level["TutorialStages"] = stages;
  return level;
}

class NewTutorialTest : public test::GameSceneTest {
protected:
  void BeginWith(const nlohmann::json& stages) {
    LevelCatalogue catalogue = Shipped();
    catalogue.Tutorials = {std::make_shared<const LevelFile>(
        LevelFile::Read(JsonReader(StagedLevel(stages), "levels/Tutorial Test.json"), ContentDatabase::Instance()))};
    Begin(catalogue);
    tutorial = scene.Tutorials->Staged();
    ASSERT_NE(tutorial, nullptr);
  }
  PlayingField& Field() const { return *scene.Manager->CurLevel()->Field(); }
  bool ShownAt(int stage) const { return tutorial->StageShown() && tutorial->StageNum() == stage; }
  // Waits until the stage shows and its general lock has been lifted.
  void AwaitStage(int stage) {
    ASSERT_TRUE(RunUntil([&] { return ShownAt(stage) && !Field().ControlsLocked(); }, 30)) << "stage " << stage;
  }
  // A press where the player sees the slot, through the real input path.
  void Tap(int x, int y) {
    const FieldSlot* slot = Field().SlotAt({x, y});
    const glm::vec2 point(scene.MainCamera->WorldToScreenPoint(slot->GetTransform().Position()));
    Input::InjectPress(point.x, point.y);
    RunUntil([] { return false; }, 0.1);
  }
  bool ColliderOn(int x, int y) const {
    const FieldSlot* slot = Field().SlotAt({x, y});
    const CapsuleCollider* collider = slot->GetParts().Collider.Get();
    return collider && collider->Enabled();
  }
  int CollidersOn() const {
    int on = 0;
    for (int x = 0; x < Field().Columns(); ++x)
      for (int y = 0; y < Field().Rows(); ++y) on += ColliderOn(x, y) ? 1 : 0;
    return on;
  }
  NewTutorial* tutorial = nullptr;
};

}  // namespace

TEST_F(NewTutorialTest, ALockedStageTakesATapOnItsTargetOnlyAndShowsItsPointers) {
  BeginWith(nlohmann::json::parse(R"([
    {"Text": "Tutorial Tap", "Slot": [1, 0], "CutOut": [[0, 0], [1, 0]], "AwaitTap": true, "LockControls": true},
    {"Text": "Tutorial Goals"}
  ])"));
  AwaitStage(0);
  const TutorialOverlay& overlay = *tutorial->Overlay();
  EXPECT_TRUE(overlay.IsShown());
  EXPECT_EQ(overlay.Term(), "Tutorial Tap");
  EXPECT_EQ(overlay.Text(), Localization::Get().Translate("Tutorial Tap"));
  EXPECT_FALSE(overlay.SkipShown()) << "a stage that waits for a tap leaves the field reachable";
  ASSERT_TRUE(overlay.Hole().has_value());
  // The hand rests on the target and the cut-out frames both cells.
  const glm::vec2 target = TutorialHand::SlotScreenPoint(Field(), *Field().SlotAt({1, 0}));
  ASSERT_TRUE(tutorial->HandPoint().has_value());
  EXPECT_NEAR(glm::distance(*tutorial->HandPoint(), target), 0.f, 3.f);
  for (int x : {0, 1}) {
    const glm::vec2 cell(scene.MainCamera->WorldToScreenPoint(Field().SlotAt({x, 0})->GetTransform().Position()));
    EXPECT_TRUE(overlay.Hole()->Contains(cell)) << x;
  }
  EXPECT_EQ(CollidersOn(), 1);
  EXPECT_TRUE(ColliderOn(1, 0));
  EXPECT_EQ(tutorial->LockedTarget(), std::optional<GridCoords>(GridCoords{1, 0}));
  EXPECT_EQ(StateShots::CurrentScreen(), "TutorialTest") << "what --shot-on TutorialTest waits for";

  Tap(0, 0);  // beside the target: nothing happens
  EXPECT_TRUE(ShownAt(0));
  EXPECT_EQ(Field().MovesPerformed(), 0);
  Tap(1, 0);
  EXPECT_EQ(tutorial->StageNum(), 1);
  EXPECT_EQ(CollidersOn(), Field().Columns() * Field().Rows()) << "after the tap every slot is tappable again";
  ASSERT_TRUE(RunUntil([&] { return ShownAt(1); }, 10));
  EXPECT_EQ(StateShots::CurrentScreen(), "TutorialTest.2");
}

// The stage-change fault: a stage advanced by another way than its tap (a booster event or
// the skip area) must leave nothing behind.
TEST_F(NewTutorialTest, AStageLeftEarlyLeavesNoLockSubscriptionOrCollidersBehind) {
  BeginWith(nlohmann::json::parse(R"([
    {"Text": "Tutorial Tap", "Slot": [1, 0], "AwaitTap": true, "LockControls": true, "EnableControlsDelay": 2},
    {"Text": "Tutorial Ice", "AwaitTap": true, "StageDelay": 1},
    {"Text": "Tutorial Goals", "AwaitTap": true},
    {"Text": "Tutorial Continue"}
  ])"));
  ASSERT_TRUE(RunUntil([&] { return ShownAt(0); }, 30));
  ASSERT_TRUE(Field().ControlsLockedBy(ControlsLock::Tutorial));
  tutorial->ProgressStage();  // as a booster selection would
  EXPECT_EQ(tutorial->StageNum(), 1);
  EXPECT_FALSE(tutorial->StageShown());
  EXPECT_FALSE(Field().ControlsLocked()) << "the stage's general lock goes with it";
  EXPECT_EQ(CollidersOn(), Field().Columns() * Field().Rows());
  EXPECT_FALSE(tutorial->IsInvoking("EnableControls"));
  // Stage 0's pending calls are cancelled: the lock stays off until stage 1 shows.
  RunUntil([] { return false; }, 0.9);
  EXPECT_FALSE(Field().ControlsLocked());
  AwaitStage(1);
  // One tap advances exactly one stage, even with several changes before it.
  tutorial->ProgressStage();
  tutorial->ProgressStage();
  EXPECT_EQ(tutorial->StageNum(), 3);
  // An old tap subscription would have advanced again here.
  Field().ProcessTapOnSlot(Field().SlotAt({0, 0}));
  EXPECT_EQ(tutorial->StageNum(), 3);
}

TEST_F(NewTutorialTest, AStageWhoseTargetIsGoneIsSkippedWithOneWarningAndTheEndReleasesEverything) {
  LogCapture log;
  BeginWith(nlohmann::json::parse(R"([
    {"Text": "Tutorial Ice", "Slot": [2, 1], "AwaitTap": true, "LockControls": true},
    {"Text": "Tutorial Continue", "Slot": [2, 0]}
  ])"));
  int ended = 0;
  Subscription end = tutorial->Ended.Subscribe([&] { ++ended; });
  AwaitStage(1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("Tutorial Test stage 1 of 2: its target slot [2, 1] has no ordinary coin on top"));
  EXPECT_EQ(CollidersOn(), Field().Columns() * Field().Rows());
  ASSERT_TRUE(tutorial->Overlay()->SkipShown());
  tutorial->Overlay()->Skip().OnPointerDown({});
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(tutorial->Running());
  EXPECT_EQ(scene.Manager->CurLevel()->LevelType(), LevelType::Common);
  EXPECT_FALSE(tutorial->Overlay()->IsShown());
  RunUntil([] { return false; }, 1);
  EXPECT_FALSE(Field().ControlsLocked());
  tutorial->ProgressStage();  // after the end: nothing more
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(tutorial->StageNum(), 2);
}

// Nothing is read twice: a level played again after its last stage runs no stage.
TEST_F(NewTutorialTest, ALevelPlayedAgainAfterItsStagesRunsNone) {
  BeginWith(nlohmann::json::parse(R"([{"Text": "Tutorial Goals"}])"));
  AwaitStage(0);
  tutorial->Overlay()->Skip().OnPointerDown({});
  ASSERT_FALSE(tutorial->Running());
  scene.Manager->StartByIndex(0);  // as a retry after a loss does
  ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  RunUntil([] { return false; }, 2);
  EXPECT_FALSE(tutorial->Running());
  EXPECT_FALSE(tutorial->Overlay()->IsShown());
  EXPECT_EQ(scene.Manager->CurLevel()->LevelType(), LevelType::Common);
}

// From a fresh save the autoplay plays through the three shipped tutorials, entering every
// stage once and in order.
TEST_F(NewTutorialTest, TheAutoplayFollowsTheShippedTutorials) {
  Begin();
  AutoplayBot& bot = Bot();
  bot.SetWinsToQuit(0);
  ASSERT_TRUE(RunUntil([&] { return bot.Wins() >= 3; }, 400)) << (botLines.empty() ? "" : botLines.back());
  EXPECT_EQ(store->GetInt("Level"), 3);
  std::vector<std::string> stages;
  for (const std::string& line : botLines)
    if (line.find(" stage ") != std::string::npos) stages.push_back(line);
  const std::vector<std::string> expected = {
      "autoplay: Tutorial 1 stage 1 of 3", "autoplay: Tutorial 1 stage 2 of 3", "autoplay: Tutorial 1 stage 3 of 3",
      "autoplay: Tutorial 2 stage 1 of 3", "autoplay: Tutorial 2 stage 2 of 3", "autoplay: Tutorial 2 stage 3 of 3",
      "autoplay: Tutorial 3 stage 1 of 3", "autoplay: Tutorial 3 stage 2 of 3", "autoplay: Tutorial 3 stage 3 of 3"};
  EXPECT_EQ(stages, expected);
}

// [SECTION] Booster stages, on the test level beside this file

namespace {

class BoosterStageTest : public NewTutorialTest {
protected:
  void BeginBoosterLevel() {
    const auto path = Resources::Root().parent_path() / "tests/game/tutorial/levels/Tutorial Booster.json";
    LevelCatalogue catalogue = Shipped();
    catalogue.Tutorials = {std::make_shared<const LevelFile>(LevelFile::Load(path, ContentDatabase::Instance()))};
    Begin(catalogue);
    tutorial = scene.Tutorials->Staged();
    ASSERT_TRUE(RunUntil([&] { return ShownAt(0); }, 30));
  }
};

}  // namespace

TEST_F(BoosterStageTest, ABoosterStageGrantsAUseFramesTheUnlockedButtonAndHoldsTheField) {
  store->SetInt("Booster1Uses", 0);
  BeginBoosterLevel();
  EXPECT_EQ(store->GetInt("Booster1Uses"), 1) << "a stock of 0, at most the initial amount, gets one use";
  BoosterButton* button = tutorial->TargetButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->BoosterType(), BoosterType::Booster_1);
  EXPECT_FALSE(button->Locked());
  RunUntil([] { return false; }, 1);
  EXPECT_TRUE(Field().ControlsLockedBy(ControlsLock::Tutorial)) << "the field waits for the booster";
  const UIRect rect = RectTransform::Of(button->Owner()).ScreenRect();
  ASSERT_TRUE(tutorial->Overlay()->Hole().has_value());
  EXPECT_TRUE(tutorial->Overlay()->Hole()->Contains(rect.Min) && tutorial->Overlay()->Hole()->Contains(rect.Max()));
  ASSERT_TRUE(tutorial->HandPoint().has_value());
  EXPECT_NEAR(glm::distance(*tutorial->HandPoint(), rect.Center()), 0.f, 1.f);

  // The player presses the button: the next stage shows where to use it.
  EXPECT_TRUE(AutoplayBot::Pressable(button->MainButton()));
  Input::InjectPress(rect.Center().x, rect.Center().y);
  ASSERT_TRUE(RunUntil([&] { return ShownAt(1); }, 10));
  EXPECT_FALSE(tutorial->Overlay()->SkipShown()) << "the touch on the field is the booster's";
  RunUntil([] { return false; }, 1);
  EXPECT_FALSE(Field().ControlsLockedBy(ControlsLock::Tutorial));
  const FieldSlot* ice = Field().SlotAt({2, 1});
  const glm::vec2 point(scene.MainCamera->WorldToScreenPoint(ice->GetTransform().Position()));
  Input::InjectPress(point.x, point.y);
  ASSERT_TRUE(RunUntil([&] { return tutorial->StageNum() == 2; }, 10));
  EXPECT_TRUE(RunUntil([&] { return !ice->CoveredInIce(); }, 10)) << "the hammer smashes the ice";
}

TEST_F(BoosterStageTest, AStockAboveTheInitialAmountGetsNoFreeUse) {
  store->SetInt("Booster1Uses", 3);  // the hammer starts with 2
  BeginBoosterLevel();
  EXPECT_EQ(store->GetInt("Booster1Uses"), 3);
}
