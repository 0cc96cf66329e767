/*
 * Checks the booster button and the booster overlay on a bare canvas, and that each shipped
 * language has the booster texts. The fixture joins a one-level catalogue, an in-memory store and
 * the progress manager in one world. Tests write uses and coins through the progress manager, have
 * the button refresh itself, then read back its labels, tint and touch flags. Animations are
 * checked by running frames for part of their length and then past the end. Prices, durations and
 * text terms are read from the shipped settings, so the expectations follow when those change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CutoutOverlay.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/BoosterData.hpp"
#include "game/content/BoostersCollection.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/localization/LocalizeWithFormatting.hpp"
#include "game/ui/BoosterButton.hpp"
#include "game/ui/BoosterOverlay.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

// One booster button of the default look on a canvas, over a saved progress in memory.
class BoosterButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    ContentDatabase::Instance();  // the shipped settings: prices and the price bounce
    auto& catalogue = frames.world.Create("catalogue").AddComponent<LevelsContainer>();
    catalogue.SetLevels({std::make_shared<const LevelTemplate>(LevelTemplate{"Only"})});
    progress = &frames.world.Create("progress").AddComponent<PlayerProgressManager>();
    progress->SetStore(store.get());
    progress->SetLevelsContainer(&catalogue);
    canvas = &frames.world.Create("canvas");
    canvas->AddComponent<Canvas>();
  }
  // Relies on the first entry of the settings list being the data for Booster_1, the type
  // MakeButton creates; reordering that list would pair the button with another booster's price
  // and texts.
  const BoosterData& Hammer() const { return SettingsFacade::Instance()->BoostersCollection().BoostersData()[0]; }
  BoosterButton& MakeButton() {
    BoosterButton& b = BoosterButton::Create(*canvas, BoosterType::Booster_1);
    b.UpdateBooster(&Hammer());
    return b;
  }
  // Finds the picture by its child name, so renaming "Back" in the button's construction breaks
  // these tests.
  static Image* Back(const BoosterButton& b) { return b.Owner().FindChild("Back")->GetComponent<Image>(); }
  // A part may be hidden by switching off its component, its object or a parent; any of these
  // counts as not shown, and so does a null pointer.
  static bool Shown(const Component* c) { return c && c->Owner().ActiveInHierarchy() && c->Enabled(); }

  // Members are destroyed in reverse order, so the store must stay declared before frames: the
  // progress manager in that world was given only a raw pointer to it.
  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();  // outlives the world
  test::Frames frames;
  // Both pointers are borrowed from objects the world owns.
  PlayerProgressManager* progress = nullptr;
  GameObject* canvas = nullptr;
};

TEST_F(BoosterButtonTest, ShowsUsesOrThePriceAndRefusesWhatCannotBePaid) {
  const int price = Hammer().PurchasePrice();
  // The poorest case below has price - 20 coins, which must stay above zero to be a real balance.
  ASSERT_GT(price, 20);
  struct Case {
    const char* Name;
    int Uses, Coins;
    bool ShowsPrice, Pressable;
    std::string Label;
  };
  // With a price of 100 the balances are 120, 100 and 80: the first two can pay, since the exact
  // price is enough, and 80 cannot. In the first case the two remaining uses make the button
  // pressable with no coins at all.
  const Case cases[] = {
      {"uses left", 2, 0, false, true, "2"},
      {"no uses, coins to spare", 0, price + 20, true, true, std::to_string(price)},
      {"no uses, exactly the price", 0, price, true, true, std::to_string(price)},
      {"no uses, too few coins", 0, price - 20, true, false, std::to_string(price)},
  };
  // One button serves all the cases, so each also checks that the refresh undoes what the previous
  // case showed.
  BoosterButton& button = MakeButton();
  for (const Case& c : cases) {
    progress->SetBooster1Uses(c.Uses);
    progress->SetCoins(c.Coins);
    button.UpdateBoosterUses();
    EXPECT_EQ(Shown(button.PriceText()), c.ShowsPrice) << c.Name;
    EXPECT_EQ(Shown(button.PriceIcon()), c.ShowsPrice) << c.Name;
    EXPECT_EQ(Shown(button.UsesText()), !c.ShowsPrice) << c.Name;
    EXPECT_EQ((c.ShowsPrice ? button.PriceText() : button.UsesText())->Text(), c.Label) << c.Name;
    EXPECT_EQ(button.MainButton()->Interactable(), c.Pressable) << c.Name;
    EXPECT_EQ(button.NotEnoughMoneyButton()->Interactable(), !c.Pressable) << c.Name;
    // The refusing button must let touches through whenever the main one is pressable, or it could
    // take presses meant for it. Exactly one of the two is interactable in each case.
    EXPECT_EQ(button.NotEnoughMoneyButton()->CatchesRaycasts(), !c.Pressable) << c.Name;
    const Color tint = c.Pressable ? button.MainButton()->Colors().Normal : button.MainButton()->Colors().Disabled;
    EXPECT_EQ(Back(button)->Tint(), tint) << c.Name;
  }
}

TEST_F(BoosterButtonTest, LockedCoverNamesTheLevelAndCatchesTouches) {
  // With uses in stock the uses label would normally show, so its absence below is due to the
  // cover, and "2" can be checked again after unlocking.
  progress->SetBooster1Uses(2);
  BoosterButton& button = MakeButton();
  button.SetLocked(true, 5);
  CanvasGroup* cover = button.LockedBlockCg();
  EXPECT_TRUE(button.Locked());
  EXPECT_FLOAT_EQ(cover->Alpha(), 1.f);
  EXPECT_TRUE(cover->BlocksRaycasts());
  EXPECT_FALSE(Back(button)->Enabled()) << "the booster's pictures hide under the cover";
  EXPECT_FALSE(Shown(button.UsesText()));
  auto* level = cover->Owner().GetComponentInChildren<LocalizeWithFormatting>();
  ASSERT_NE(level, nullptr);
  // The level number passed to SetLocked reaches the localized text as a float formatting value, 5
  // becoming {5.f}.
  EXPECT_EQ(level->Values(), std::vector<float>{5.f});

  button.SetLocked(false, 5);
  EXPECT_FLOAT_EQ(cover->Alpha(), 0.f);
  EXPECT_FALSE(cover->BlocksRaycasts());
  EXPECT_TRUE(Back(button)->Enabled());
  EXPECT_TRUE(Shown(button.UsesText()));
  EXPECT_EQ(button.UsesText()->Text(), "2");
}

TEST_F(BoosterButtonTest, PriceBounceFlashesAndSettlesBack) {
  // No uses and no coins put the button in its unaffordable state, with the price label on show.
  progress->SetBooster1Uses(0);
  progress->SetCoins(0);
  BoosterButton& button = MakeButton();
  frames.Frame();
  Label& price = *button.PriceText();
  // Sampled before any press, as the colour the label has to return to.
  const Color rest = price.GetColor();
  const float duration = SettingsFacade::Instance()->JuiceSettings().Misc().BoosterPriceBounceDuration();
  button.NotEnoughMoneyButton()->OnClick.Raise();  // a press on the unaffordable button
  frames.Run(duration * 0.5f);
  EXPECT_NE(price.GetColor(), rest) << "the warning colour at the half";
  // The second press lands in mid-flash. If it took the current colour or scale as its resting
  // state, the label would settle on the wrong values and the checks below would fail.
  button.OnNotEnoughButtonClick();  // a second press restarts it from scale 1
  // Timed from the second press. For a duration of 0.4 s the presses come at 0 and 0.2, the
  // restarted bounce is due to end at 0.6, and the check is made at 0.7.
  frames.Run(duration + 0.1f);
  EXPECT_EQ(price.GetColor(), rest);
  EXPECT_FLOAT_EQ(price.GetTransform().LocalScale().x, 1.f);

  button.PlayAddedAnimation();
  frames.Run(0.1f);
  // This animation scales the whole button, not just the price: it must be visibly larger after
  // 0.1 s and exactly back to 1 by 0.7 s.
  EXPECT_GT(button.GetTransform().LocalScale().x, 1.01f);
  frames.Run(0.6f);
  EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 1.f);
}

TEST_F(BoosterButtonTest, OverlayTakesTheBoosterAndNeverBlocksTouches) {
  BoosterOverlay& overlay = BoosterOverlay::Create(*canvas);
  EXPECT_FLOAT_EQ(overlay.Cg().Alpha(), 0.f);
  EXPECT_FALSE(overlay.Cg().BlocksRaycasts());
  EXPECT_FALSE(overlay.CutoutMask()->CutoutEnabled()) << "the mask starts off";
  overlay.Initialize(Hammer());
  auto texts = overlay.Owner().GetComponentsInChildren<LocalizeTextComponent>();
  // Stops the test before the indexing below could run past the end. The order matters too: the
  // title comes first, then the hint.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->Term(), Hammer().Title());
  EXPECT_EQ(texts[1]->Term(), Hammer().HintText());
  overlay.EnableMask(true);
  EXPECT_TRUE(overlay.CutoutMask()->CutoutEnabled());
  EXPECT_TRUE(overlay.CutoutMask()->Holes().empty()) << "no level, no field: nothing to cut round";
  overlay.EnableMask(false);
  EXPECT_FALSE(overlay.CutoutMask()->CutoutEnabled());
}

TEST(BoosterTextsTest, EveryBoosterIsNamedAndExplainedInEveryShippedLanguage) {
  // Called only for its loading; the result is not needed.
  ContentDatabase::Instance();
  Localization& texts = Localization::Get();
  const std::vector<std::string> languages = texts.AvailableLanguages();
  // With an empty language list the loops below would check nothing and still pass.
  ASSERT_GE(languages.size(), 2u);
  for (const std::string& language : languages) {
    // Looks in each language's own table, so the result does not depend on which language is
    // currently selected.
    const Localization::Table& table = texts.Terms(language);
    for (const BoosterData& data : SettingsFacade::Instance()->BoostersCollection().BoostersData())
      for (const std::string& term : {data.Title(), data.HintText()})
        EXPECT_TRUE(table.count(term)) << "'" << term << "' is missing in " << language;
  }
}
