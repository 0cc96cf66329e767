// The booster panel in the level scene, headless: the stock and the charge, the touch that
// is ignored while the field is busy, the locks each owner holds, and the buttons.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/scenes/LevelScene.hpp"
#include "game/sim/SimRunner.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/ui/BoosterButton.hpp"
#include "game/ui/BoosterOverlay.hpp"
#include "game/ui/UIBoosters.hpp"

using namespace mf;

namespace {

// Plays a real level on a preference store held in memory. Members are destroyed in reverse order,
// so the subscription goes before the list its callback writes to, and the world goes last.
struct BoosterPanel : ::testing::Test {
  World world;
  LevelScene::Built built;
  // One entry for each charge event, in order. An empty second value stands for a use that was
  // refused because nothing could pay for it.
  std::vector<std::pair<BoosterType, std::optional<UIBoosters::Charge>>> charges;
  Subscription heard;

  void SetUp() override {
    PreferenceStore::SetInstance(PreferenceStore::InMemory());
    // Stored before the scene is built, so that the level index is already past the hammer's
    // unlock at index 4.
    PreferenceStore::Instance().SetInt(PlayerProgressManager::LevelKey, 10);
    SimRunner::OpenLoop();
    SimRunner::ResetRun(5);
    const LevelFile file =
        LevelFile::Load(Resources::FilePath(Resources::Root(), "levels/Level 1"), ContentDatabase::Instance());
    built = LevelScene::Build(world, file);
    ASSERT_TRUE(built.Boosters && built.Progress);
    // A touch on a busy field is ignored, so the tests may only start once the grid is there and
    // no move is running.
    ASSERT_TRUE(SimRunner::RunUntil([&] { return built.Field->GridAppeared() && !built.Field->MoveActive(); }, 30.0));
    heard = built.Boosters->BoosterCharged.Subscribe(
        [this](BoosterType type, std::optional<UIBoosters::Charge> c) { charges.emplace_back(type, c); });
  }
  // The store is shared by the whole process, so it is taken out again and the next test does not
  // inherit it.
  void TearDown() override { PreferenceStore::SetInstance(nullptr); }

  // The first slot whose top coin is an ordinary one.
  FieldSlot* MergeableSlot() const {
    // Goes column by column and checks the slot before asking about its coin, as a cell may have
    // no slot. The result is null when nothing qualifies.
    for (int x = 0; x < built.Field->Columns(); ++x)
      for (int y = 0; y < built.Field->Rows(); ++y)
        if (FieldSlot* slot = built.Field->SlotAt({x, y}); slot && built.Field->CanMergeAll({x, y})) return slot;
    return nullptr;
  }
  // Waits until the booster's use, the field's move and the control locks are all over, since one
  // may outlast another. Returns false if that takes more than 60 s.
  bool Settle() {
    return SimRunner::RunUntil(
        [&] { return !built.Boosters->UseRunning() && !built.Field->MoveActive() && !built.Field->ControlsLocked(); },
        60.0);
  }
};

TEST_F(BoosterPanel, UsesGoFirstThenCoinsAndAUseThatCannotBePaidIsRefused) {
  PlayerProgressManager& progress = *built.Progress;
  // One use and 130 coins cover exactly two hammers: the first takes the use and leaves 130 coins,
  // the second takes 100 and leaves 30, and the third cannot be paid.
  progress.SetBooster1Uses(1);
  progress.SetCoins(130);  // the hammer costs 100
  UIBoosters& panel = *built.Boosters;
  // Compared again at the end, because boosters must not cost the player a move.
  const int moves = built.Tracker->MovesLeft();

  ASSERT_TRUE(panel.PressButton(BoosterType::Booster_1));
  panel.TouchSlot(MergeableSlot());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(progress.Booster1Uses(), 0);
  EXPECT_EQ(progress.Coins(), 130);

  ASSERT_TRUE(panel.PressButton(BoosterType::Booster_1));
  // The slot is looked up afresh, since the previous use has changed the field.
  panel.TouchSlot(MergeableSlot());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(progress.Booster1Uses(), 0);
  EXPECT_EQ(progress.Coins(), 30);

  // 30 coins do not cover it: the button refuses, and so does a use selected some other
  // way (the tutorial selects without the button).
  BoosterButton& button = *panel.ButtonForType(BoosterType::Booster_1);
  EXPECT_FALSE(button.Affordable());
  EXPECT_FALSE(panel.PressButton(BoosterType::Booster_1));
  panel.SelectBooster1();
  panel.TouchSlot(MergeableSlot());
  // One bounce for the refused press and one for the refused touch.
  EXPECT_EQ(button.PriceBounces(), 2);
  EXPECT_EQ(panel.SelectedBooster(), BoosterType::None);
  EXPECT_FALSE(built.Field->MoveActive());
  EXPECT_EQ(progress.Coins(), 30);

  using C = UIBoosters::Charge;
  // Three events for four attempts: the refused button press reports nothing, while the refused
  // touch reports a charge with no value.
  ASSERT_EQ(charges.size(), 3u);
  EXPECT_EQ(charges[0].second, std::optional<C>(C::Use));
  EXPECT_EQ(charges[1].second, std::optional<C>(C::Coins));
  EXPECT_EQ(charges[2].second, std::nullopt);
  EXPECT_EQ(built.Tracker->MovesLeft(), moves);
}

TEST_F(BoosterPanel, ATouchWhileTheFieldIsBusyIsIgnoredAndChargesNothing) {
  PlayerProgressManager& progress = *built.Progress;
  UIBoosters& panel = *built.Boosters;
  const int uses = progress.Booster2Uses();
  const std::vector<GridCoords> clickable = built.Field->GetClickableCoords();
  ASSERT_FALSE(clickable.empty());
  // No frame runs after this tap, so its move is still going on for the rest of the test.
  built.Field->ProcessTapOnSlot(built.Field->SlotAt(clickable.front()));
  ASSERT_TRUE(built.Field->MoveActive());
  // Choosing a booster is allowed while the field is busy; only using it has to wait.
  ASSERT_TRUE(panel.PressButton(BoosterType::Booster_2));
  for (int x = 0; x < built.Field->Columns(); ++x)
    for (int y = 0; y < built.Field->Rows(); ++y) panel.TouchSlot(built.Field->SlotAt({x, y}));
  EXPECT_TRUE(charges.empty());
  EXPECT_EQ(progress.Booster2Uses(), uses);
  EXPECT_EQ(panel.SelectedBooster(), BoosterType::Booster_2) << "still chosen for a touch on a settled field";

  // A touch off the field deselects, charging nothing either.
  panel.TouchSlot(nullptr);
  // The move is still active here, so a touch off the field deselects even while touches on the
  // slots are ignored.
  EXPECT_EQ(panel.SelectedBooster(), BoosterType::None);
  EXPECT_FALSE(built.Field->FieldFrozen());
  EXPECT_TRUE(charges.empty());
}

TEST_F(BoosterPanel, EveryBoosterFlowHoldsTheFieldUntilItsRefillEndsWhateverOthersRelease) {
  UIBoosters& panel = *built.Boosters;
  PlayingField& field = *built.Field;
  const int moves = built.Tracker->MovesLeft();
  for (BoosterType type : {BoosterType::Booster_1, BoosterType::Booster_2, BoosterType::Booster_3}) {
    SCOPED_TRACE(static_cast<int>(type));
    ASSERT_TRUE(panel.PressButton(type));
    EXPECT_TRUE(field.FieldFrozen());
    panel.TouchSlot(MergeableSlot());
    // Whatever the settings window or the tutorial release meanwhile, taps stay out until
    // the booster's refill has ended.
    bool sawFlow = false;
    // The condition has work to do on every check: it plays the other owners by releasing their
    // locks, then looks whether the booster's own lock still holds.
    ASSERT_TRUE(SimRunner::RunUntil(
        [&] {
          field.UpdateControls(false, ControlsLock::Settings);
          field.UpdateControlsByTutorial(false);
          if (field.ControlsLockedBy(ControlsLock::BoosterFlow)) {
            // Without this flag the wait could end before the flow had taken its lock, and the
            // loop would have proved nothing.
            sawFlow = true;
            EXPECT_TRUE(field.MoveActive());
            // While one booster's flow runs, the field must not accept another.
            EXPECT_FALSE(field.TakesBooster());
          }
          return sawFlow && !field.ControlsLocked() && !panel.UseRunning();
        },
        60.0));
    EXPECT_FALSE(field.MoveActive());
  }
  // One charge for each of the three boosters, whichever way it was paid.
  EXPECT_EQ(charges.size(), 3u);
  EXPECT_EQ(built.Tracker->MovesLeft(), moves);
}

TEST_F(BoosterPanel, ButtonsShowTheirLockTheStockAndABoosterAdded) {
  UIBoosters& panel = *built.Boosters;
  built.Progress->SetLevelIndex(3);  // the hammer unlocks at level index 4
  // The buttons are refreshed after each change of the level index, before their lock is read.
  panel.RefreshButtons();
  BoosterButton& hammer = *panel.ButtonForType(BoosterType::Booster_1);
  EXPECT_TRUE(hammer.Locked());
  // Indexes count from zero and the number shown counts from one, so index 4 reads as level 5.
  EXPECT_EQ(hammer.UnlockLevelNumber(), 5);
  EXPECT_FALSE(panel.PressButton(BoosterType::Booster_1));
  EXPECT_EQ(panel.SelectedBooster(), BoosterType::None);

  built.Progress->SetLevelIndex(10);
  panel.RefreshButtons();
  BoosterButton& mergeAll = *panel.ButtonForType(BoosterType::Booster_3);
  EXPECT_FALSE(mergeAll.Locked());
  const int before = mergeAll.ShownUses();
  panel.AddBooster(BoosterType::Booster_3);
  EXPECT_EQ(mergeAll.ShownUses(), before + 1) << "the label follows the added use at once";
  // The saved stock is compared with the same number as the label, so the two must have agreed
  // beforehand too.
  EXPECT_EQ(built.Progress->Booster3Uses(), before + 1);
}

TEST_F(BoosterPanel, TheHintFollowsTheSelectionAndTheFieldIsFrozenMeanwhile) {
  UIBoosters& panel = *built.Boosters;
  BoosterOverlay& overlay = *panel.Overlay();
  int selected = 0;
  // Kept in a named variable so that it lives to the end of the test and goes on counting.
  Subscription heardSelection = panel.BoosterSelectedEvent.Subscribe([&] { ++selected; });
  auto wait = [](double seconds) { SimRunner::RunUntil([] { return false; }, seconds); };

  ASSERT_TRUE(panel.PressButton(BoosterType::Booster_2));
  // Long enough for the hint to fade in fully, as the alpha is then expected to be 1.
  wait(0.3);
  EXPECT_TRUE(panel.HintVisible());
  EXPECT_TRUE(overlay.MaskEnabled());
  EXPECT_FLOAT_EQ(overlay.Cg().Alpha(), 1.f);
  EXPECT_TRUE(built.Field->FieldFrozen());

  // The same button again changes nothing; another one takes over.
  panel.PressButton(BoosterType::Booster_2);
  // Pressing the chosen button again raises no second event, while a switch to another booster
  // raises one more.
  EXPECT_EQ(selected, 1);
  panel.PressButton(BoosterType::Booster_3);
  EXPECT_EQ(panel.SelectedBooster(), BoosterType::Booster_3);
  EXPECT_EQ(selected, 2);

  panel.ResetBoosters();
  // Checked before the wait: the field is free at once, while the hint still has its fade to play.
  EXPECT_FALSE(built.Field->FieldFrozen());
  wait(0.3);
  EXPECT_FALSE(panel.HintVisible());
  EXPECT_FALSE(overlay.MaskEnabled()) << "the cut-out goes once the fade has ended";
  EXPECT_FLOAT_EQ(overlay.Cg().Alpha(), 0.f);
  // Choosing, switching and cancelling cost nothing, as only a touch on the field can charge.
  EXPECT_TRUE(charges.empty());
}

}  // namespace
