/*
 * Checks how player progress is read from and written to a preference store: defaults for missing
 * keys, the stored form of values, change events, the loop count and the wipe. No game runs here;
 * a single component works on an in-memory store, and a test either writes through the component
 * and inspects the store, or plants raw values and reads them through the component. The last test
 * lets the goals panel read the same flag.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/PreferenceStore.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/ui/UIGoals.hpp"
#include "tests/game/progress/GameFixture.hpp"

using namespace mf;
using P = PlayerProgressManager;

class ProgressTest : public ::testing::Test {
protected:
  void SetUp() override {
    p = &frames.world.Create("progress").AddComponent<P>();
    p->SetStore(store.get());
  }
  // Read from the shipped settings, so a change of the starting amounts there does not break these
  // tests. An index past the list throws.
  static int32_t InitAmount(size_t i) {
    return SettingsFacade::Instance()->BoostersCollection().BoostersData().at(i).InitAmount();
  }

  // Declared before the frames, so it is destroyed after their world; the component in that world
  // holds a plain pointer to this store.
  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  test::Frames frames;
  P* p = nullptr;
};

TEST_F(ProgressTest, AFreshStoreReadsTheDefaults) {
  EXPECT_EQ(P::Instance.Get(), p);
  EXPECT_EQ(p->LevelIndex(), 0);
  EXPECT_EQ(p->Coins(), 0);
  EXPECT_TRUE(p->SoundEnabled());
  EXPECT_TRUE(p->HapticEnabled());
  EXPECT_TRUE(p->ReachedGoalsTutorial());
  EXPECT_EQ(p->UpgradeElement(), 0);
  EXPECT_EQ(p->Booster1Uses(), InitAmount(0));
  EXPECT_EQ(p->Booster2Uses(), InitAmount(1));
  EXPECT_EQ(p->Booster3Uses(), InitAmount(2));
  EXPECT_FALSE(store->HasKey("Level")) << "reading never writes";
}

TEST_F(ProgressTest, WritesUseTheSavedEncoding) {
  // Negative input is treated per key: the level and the booster counts are raised to 0, while
  // coins and the upgrade element keep their sign.
  p->SetLevelIndex(-3);
  p->SetCoins(-3);
  p->SetBooster1Uses(-3);
  p->SetBooster2Uses(7);
  p->SetBooster3Uses(-1);
  p->SetUpgradeElement(-9);
  p->SetHapticEnabled(false);
  p->SetSoundEnabled(true);
  p->SetReachedGoalsTutorial(false);
  const std::pair<const char*, int32_t> stored[] = {
      {"Level", 0},         {"Coins", -3},       {"Booster1Uses", 0},
      {"Booster2Uses", 7},  {"Booster3Uses", 0}, {"UpgradeElement", -9},
      {"HapticEnabled", 0}, {"SoundEnabled", 1}, {"ReachedGoalsTutorial", 0},
  };
  for (auto [key, value] : stored) {
    EXPECT_TRUE(store->HasKey(key)) << key;
    // The fallback 12345 is not in the table, so a missing key cannot pass as the expected value.
    EXPECT_EQ(store->GetInt(key, 12345), value) << key;
  }
  EXPECT_EQ(p->Booster2Uses(), 7) << "a saved count replaces the settings' default";
}

TEST_F(ProgressTest, StoredValuesAreReadUnvalidatedAndFlagsAreOnOnlyForOne) {
  // Planted directly in the store, because SetLevelIndex would have clamped the negative level.
  store->SetInt("Coins", -40);
  store->SetInt("Level", -7);
  EXPECT_EQ(p->Coins(), -40);
  EXPECT_EQ(p->LevelIndex(), -7);
  // Only a stored 1 means on. A test for non-zero would wrongly accept 2, -1 and INT_MAX.
  for (int32_t raw : {0, 2, -1, INT_MAX}) {
    store->SetInt("SoundEnabled", raw);
    store->SetInt("HapticEnabled", raw);
    store->SetInt("ReachedGoalsTutorial", raw);
    EXPECT_FALSE(p->SoundEnabled()) << raw;
    EXPECT_FALSE(p->HapticEnabled()) << raw;
    EXPECT_FALSE(p->ReachedGoalsTutorial()) << raw;
  }
}

TEST_F(ProgressTest, SoundEnabledChangedFollowsEveryWrite) {
  std::vector<bool> raised;
  auto sub = p->SoundEnabledChanged.Subscribe([&](bool on) { raised.push_back(on); });
  p->SetSoundEnabled(true);  // unchanged from the default, raised all the same
  p->SetSoundEnabled(false);
  // A repeated value raises the event again, so subscribers must cope with getting the same state
  // twice.
  p->SetSoundEnabled(false);
  EXPECT_EQ(raised, (std::vector<bool>{true, false, false}));
}

TEST_F(ProgressTest, LoopCycleDividesByTheRegularLevels) {
  struct Case {
    int64_t level, regular;
    int32_t loop;
  };
  // Whole division: 45 / 20 = 2, and 20 is the first index of cycle 1. No regular levels or a
  // negative level give 0, and INT_MAX passes through undamaged.
  for (Case c : {Case{45, 20, 2}, Case{19, 20, 0}, Case{20, 20, 1}, Case{45, 0, 0}, Case{-7, 20, 0},
                 Case{INT_MAX, 1, INT_MAX}, Case{INT_MAX, 20, INT_MAX / 20}})
    EXPECT_EQ(P::LoopCycleFor(c.level, c.regular), c.loop) << c.level << " / " << c.regular;

  auto& catalogue = frames.world.Create("catalogue").AddComponent<LevelsContainer>();
  catalogue.SetTutorials(test::BareLevels("Tutorial", 3));
  catalogue.SetLevels(test::BareLevels("Level", 20));
  p->SetLevelsContainer(&catalogue);
  // With 20 regular levels, index 45 falls into cycle 2 and index 39 into cycle 1.
  p->SetLevelIndex(45);
  EXPECT_EQ(p->LoopCycle(), 2);
  p->SetLevelIndex(39);
  EXPECT_EQ(p->LoopCycle(), 1) << "every write of the index is followed";
  p->DeleteAll();
  EXPECT_EQ(p->LoopCycle(), 0) << "and so is the wipe";
}

TEST_F(ProgressTest, DeleteAllRestoresEveryDefault) {
  p->SetLevelIndex(12);
  p->SetCoins(300);
  p->SetSoundEnabled(false);
  // A saved 0 counts as a real value, so getting the starting amount back requires the key to be
  // removed.
  p->SetBooster1Uses(0);
  p->DeleteAll();
  EXPECT_EQ(p->LevelIndex(), 0);
  EXPECT_EQ(p->Coins(), 0);
  EXPECT_TRUE(p->SoundEnabled());
  EXPECT_EQ(p->Booster1Uses(), InitAmount(0));
}

TEST_F(ProgressTest, TheGoalsPanelShowsOnlyWhileTheSavedGoalsFlagIsOn) {
  auto& panel = frames.world.Create("goals").AddComponent<UIGoals>();
  // No frame runs in this test, so hiding must not wait for a delay.
  panel.SetHideDelay(0.f);
  struct Case {
    int32_t stored;  // -1: never saved
    bool shown;
  };
  // The never-saved case takes the default, which is on, while a stored 2 is off.
  for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, true}}) {
    if (c.stored < 0)
      p->DeleteAll();
    else
      store->SetInt("ReachedGoalsTutorial", c.stored);
    // The flag is looked up when the panel is shown, hence the new showing for each value.
    panel.Hide();
    panel.Show();
    EXPECT_EQ(panel.IsShown(), c.shown) << c.stored;
  }
}
