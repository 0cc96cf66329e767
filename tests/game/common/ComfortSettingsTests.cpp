// The comfort settings: saved keys, what other tools may have written, and what applying
// them changes in the engine.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/time/Clock.hpp"
#include "engine/ui/Label.hpp"
#include "game/common/ComfortSettings.hpp"

using namespace mf;

namespace {
class ComfortSettingsTest : public ::testing::Test {
protected:
  // Applying changes engine-wide state, the presentation speed and the text size, so the defaults
  // are put back for the tests that follow.
  void TearDown() override { ComfortSettings::Apply({}); }
  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
};
}  // namespace

TEST_F(ComfortSettingsTest, SavedValuesComeBackAndNothingSavedMeansTheDefaults) {
  // An empty store has to read exactly as a default-made value, since that is what a first start
  // sees.
  EXPECT_EQ(ComfortSettings::Load(*store), ComfortSettings::Values{});
  const ComfortSettings::Values chosen{150, true, true, true};
  ComfortSettings::Save(*store, chosen);
  EXPECT_EQ(store->GetInt("AnimationSpeed"), 150);
  EXPECT_EQ(store->GetInt("TapToSkip"), 1);
  EXPECT_EQ(store->GetInt("ReducedMotion"), 1);
  EXPECT_EQ(store->GetInt("LargeText"), 1);
  EXPECT_EQ(ComfortSettings::Load(*store), chosen);
}

TEST_F(ComfortSettingsTest, ASpeedWrittenByAnotherToolReadsAsTheNearestOffered) {
  // The offered speeds are 100, 150 and 200. A value halfway goes up: 125 reads as 150 and 175 as
  // 200, while 124 and 174 stay with the lower one. Anything outside the range takes the nearest
  // end.
  const std::pair<int32_t, int32_t> cases[] = {{-5, 100}, {0, 100}, {124, 100}, {125, 150},
                                               {174, 150}, {175, 200}, {100000, 200}};
  for (auto [stored, read] : cases) {
    store->SetInt("AnimationSpeed", stored);
    EXPECT_EQ(ComfortSettings::Load(*store).SpeedPercent, read) << stored;
  }
  store->SetInt("TapToSkip", 7);
  EXPECT_TRUE(ComfortSettings::Load(*store).TapToSkip) << "any non-zero switch is on";
}

TEST_F(ComfortSettingsTest, CommandLineSpeedsAreTheThreeOffered) {
  // A text that is not one of the three gives 0, which is no valid speed, so a caller can tell it
  // apart.
  const std::pair<const char*, int32_t> cases[] = {{"1", 100}, {"1.5", 150}, {"2", 200}, {"3", 0}, {"", 0}};
  for (auto [text, percent] : cases) EXPECT_EQ(ComfortSettings::SpeedPercentOf(text), percent) << text;
}

TEST_F(ComfortSettingsTest, ApplyingSetsThePresentationSpeedAndTheTextSize) {
  World world;
  Label& label = world.Create("label").AddComponent<Label>();
  label.SetFontSize(48.f);
  ASSERT_EQ(label.BakeSize(1.f), 48);
  ComfortSettings::Apply({200, false, false, true});
  EXPECT_FLOAT_EQ(Time::PresentationSpeed(), 2.f);
  // The label existed before the setting changed and its size is not set again, so the factor is
  // taken in when baking: 48 x 1.25 is 60.
  EXPECT_EQ(label.BakeSize(1.f), 60) << "a quarter larger";
  EXPECT_FLOAT_EQ(label.FontSize(), 48.f) << "the design value stays";
  // Going back gives 48 again, so the factor does not build up over repeated calls.
  ComfortSettings::Apply({});
  EXPECT_FLOAT_EQ(Time::PresentationSpeed(), 1.f);
  EXPECT_EQ(label.BakeSize(1.f), 48);
}
