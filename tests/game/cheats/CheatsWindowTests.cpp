// The cheat window in the whole game: its tools pressed by label through the retained
// model, on the headless main loop over an in-memory store.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/cheats/CheatsPanel.hpp"
#include "game/cheats/EzCheats.hpp"
#include "game/cheats/EzCheatsWindow.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/scenes/StartScreen.hpp"
#include "game/services/Services.hpp"
#include "game/tutorial/GameTutorials.hpp"
#include "game/ui/BoosterButton.hpp"
#include "game/ui/RestartButton.hpp"
#include "game/ui/UIBoosters.hpp"
#include "game/ui/UIGoals.hpp"
#include "game/ui/UILoseScreen.hpp"
#include "game/ui/UIWinScreen.hpp"
#include "tests/game/scenes/GameSceneFixture.hpp"

using namespace mf;

namespace {

// Adds the cheats to the whole-game fixture. The flag is set after the base set-up but before the
// test calls Begin, which builds the scene; with the flag off the scene gets no panel.
class CheatsWindowTest : public test::GameSceneTest {
protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    CheatsPanel::SetEnabled(true);
  }
  void TearDown() override {
    // The flag is static and outlives the fixture, so it is cleared here; left on, it would fail
    // the test below that expects a scene without cheats.
    CheatsPanel::SetEnabled(false);
    GameSceneTest::TearDown();
  }
  // Built, in play, the field taking taps.
  void BeginPlaying() {
    Begin();
    ASSERT_NE(scene.Cheats.Panel, nullptr);
    ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  }
  // Finds a control by its label. A missing one fails the test but still yields a reference, to a
  // shared dummy label, so the test goes on to its other checks instead of following a null
  // pointer.
  CheatControl& Control(const char* label) {
    CheatControl* control = scene.Cheats.Panel->Find(label);
    EXPECT_TRUE(control) << label;
    static CheatControl none(CheatControlKind::Label);
    return control ? *control : none;
  }
  // The level list holds the tutorials first, so this count is also the index of the first regular
  // level: with three tutorials at 0 to 2, that level is number 3.
  int32_t TutorialCount() const { return static_cast<int32_t>(scene.Manager->LevelsContainer()->Tutorials().size()); }
};

}  // namespace

TEST_F(CheatsWindowTest, CoinsAndBoostersAreAddedToTheStore) {
  // Saved before the game starts, so the sums show that the cheat adds to the player's coins: 7 +
  // 50 is 57, and 57 + 1000 is 1057.
  store->SetInt("Coins", 7);
  BeginPlaying();
  const int32_t hammers = scene.Progress->Booster1Uses();
  Control("+50$").Press();
  EXPECT_EQ(store->GetInt("Coins"), 57);
  Control("+1000$").Press();
  EXPECT_EQ(store->GetInt("Coins"), 1057);
  Control("B1 + 1").Press();
  EXPECT_EQ(scene.Progress->Booster1Uses(), hammers + 1);

  // On a regular level the booster panel shows the added use at once.
  scene.Cheats.Window->LevelSelectionDropdown()->Select(TutorialCount());
  Control("Launch").Press();
  // The launched level is not ready at once; the button is looked up after the field takes taps
  // again.
  ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  Control("B3 + 1").Press();
  const BoosterButton* button = scene.Boosters->ButtonForType(BoosterType::Booster_3);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->ShownUses(), scene.Progress->Booster3Uses());
  // Pressed a second time to show that the panel follows each added use, not just the first one
  // after the level starts.
  Control("B3 + 1").Press();
  EXPECT_EQ(button->ShownUses(), scene.Progress->Booster3Uses());
}

TEST_F(CheatsWindowTest, LaunchingTheFirstRegularLevelStartsItAfterTheTutorials) {
  BeginPlaying();
  ASSERT_GT(TutorialCount(), 0);
  const std::vector<std::string>& names = scene.Cheats.Window->LevelNames();
  const LevelsContainer& catalogue = *scene.Manager->LevelsContainer();
  ASSERT_EQ(names.size(), catalogue.Tutorials().size() + catalogue.Levels().size());
  EXPECT_EQ(names.front(), catalogue.Tutorials().front()->Name) << "tutorials first";
  CheatControl* dropdown = scene.Cheats.Window->LevelSelectionDropdown();
  ASSERT_TRUE(dropdown);
  EXPECT_EQ(dropdown->Options()[static_cast<size_t>(dropdown->Selected())], LevelName()) << "the level in play";

  dropdown->Select(TutorialCount());
  Control("Launch").Press();
  // The saved number counts through tutorials and regular levels alike, so it equals the index
  // chosen in the dropdown.
  EXPECT_EQ(store->GetInt("Level"), TutorialCount());
  ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  EXPECT_EQ(LevelName(), catalogue.Levels().front()->Name);

  // Shown again, the page follows the level now in play.
  dropdown->SetSelectedQuietly(0);
  // The dropdown was just set to the wrong entry without raising its callback, so no level is
  // launched, and opening the panel has something to correct.
  scene.Cheats.Panel->Open();
  EXPECT_EQ(dropdown->Selected(), TutorialCount());
}

TEST_F(CheatsWindowTest, HidingTheInterfaceHidesEveryScreen) {
  BeginPlaying();
  // What the groups above a screen's layer let through (a hidden screen fades itself too).
  auto alphaOf = [](const UIElement* element) {
    // Climbs from the screen to the nearest object with a Canvas. The screen must lie below one,
    // since that is what ends the loop.
    const GameObject* layer = &element->Owner();
    while (!layer->GetComponent<Canvas>()) layer = layer->Parent();
    // Measured at the layer and not at the screen, so a screen that is faded out by itself still
    // reads 1 while the interface is switched on.
    return CanvasGroup::EffectOn(*layer).Alpha;
  };
  const std::vector<const UIElement*> screens{scene.Start, scene.WinScreen, scene.LoseScreen, scene.Hud.Goals,
                                              scene.Restart};
  CheatControl& toggle = Control("Switch UI Visibility");
  EXPECT_TRUE(toggle.On());
  // Toggle runs the control's callback, so the groups above the screens have already changed when
  // the next line reads them.
  toggle.Toggle();
  for (const UIElement* screen : screens) EXPECT_EQ(alphaOf(screen), 0.f) << screen->Owner().Name();
  EXPECT_EQ(CanvasGroup::EffectOn(scene.Tutorials->Owner()).Alpha, 0.f) << "the tutorial's overlay too";
  EXPECT_EQ(CanvasGroup::EffectOn(scene.Cheats.Win->Owner()).Alpha, 1.f) << "the cheats' own buttons stay";
  toggle.Toggle();
  for (const UIElement* screen : screens) EXPECT_EQ(alphaOf(screen), 1.f) << screen->Owner().Name();
}

TEST_F(CheatsWindowTest, TheSwitchesAndOverlayButtonsFollowTheirToggles) {
  BeginPlaying();
  for (const Button* button : {scene.Cheats.Win, scene.Cheats.Lose, scene.Cheats.Previous, scene.Cheats.Next})
    EXPECT_FALSE(button->Owner().ActiveSelf()) << "hidden at start";
  EXPECT_FALSE(scene.Cheats.Fps->Owner().ActiveSelf());
  Control("Switch Win/Lose Buttons").SetOn(true);
  EXPECT_TRUE(scene.Cheats.Win->Owner().ActiveSelf());
  EXPECT_TRUE(scene.Cheats.Lose->Owner().ActiveSelf());
  // Each switch governs its own pair: turning on win and lose leaves the level buttons hidden.
  EXPECT_FALSE(scene.Cheats.Next->Owner().ActiveSelf());
  Control("Switch Prev/Next Level Buttons").SetOn(true);
  EXPECT_TRUE(scene.Cheats.Previous->Owner().ActiveSelf());
  Control("FPS").SetOn(true);
  EXPECT_TRUE(scene.Cheats.Fps->Owner().ActiveSelf());

  // Toggled twice, the hand is hidden again, whatever the toggle shows.
  CheatControl& hand = Control("Switch Cheat Hand");
  // Setting a value calls back even if it is unchanged, and this callback flips the hand: hidden,
  // shown, hidden again.
  hand.SetOn(true);
  hand.SetOn(true);
  EXPECT_FALSE(scene.Cheats.Cursor->Visible());

  Control("Unlimited Moves").SetOn(true);
  EXPECT_TRUE(Services::Cheats.Get().UnlimitedMoves());
  Control("Switch Level Transition").SetOn(false);
  EXPECT_FALSE(Services::Cheats.Get().SmoothLevelTransition());

  // The overlay win, without the smooth transition: straight on to the next level.
  scene.Cheats.Win->OnClick.Raise();
  // Levels are saved counting from 0, so 1 stands for the second tutorial. The value is checked
  // before any further frame, which means the win saves at once and does not wait for the next
  // level to appear.
  EXPECT_EQ(store->GetInt("Level"), 1) << "the overlay win saved the next level";
  // The name is part of the condition because the field already took taps on the level before.
  EXPECT_TRUE(RunUntil([&] { return LevelName() == "Tutorial 2" && GameScene::FieldAcceptsTaps(); }));
}

TEST_F(CheatsWindowTest, ResetSavesStartsOverFromTheFirstTutorial) {
  // Two past the first regular level, so a reset that kept the saved level could not end up on the
  // first tutorial by chance.
  store->SetInt("Level", static_cast<int>(Shipped().Tutorials.size()) + 2);
  store->SetInt("Coins", 300);
  Begin();
  // Waits for the start state and not for taps on the field, so the reset is pressed before this
  // level is played.
  ASSERT_TRUE(RunUntil([&] { return State() == UIState::Start && scene.Cheats.Panel->Find("Reset Saves"); }));
  Control("Reset Saves").Press();
  // The key has to be gone altogether; a zero written in its place would not do.
  EXPECT_FALSE(store->HasKey("Coins"));
  ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  EXPECT_EQ(LevelName(), "Tutorial 1");
}

// Derives from the plain scene fixture, so the cheats flag stays off.
class NoCheatsTest : public test::GameSceneTest {};

TEST_F(NoCheatsTest, WithoutTheCheatsTheSceneHasNoPanel) {
  // Checked before the scene is built: a flag left on by an earlier test would make the checks
  // below meaningless.
  ASSERT_FALSE(CheatsPanel::Enabled());
  Begin();
  EXPECT_EQ(scene.Cheats.Panel, nullptr);
  EXPECT_FALSE(EzCheats::Instance.Get());
  // The game can ask whether a cheats service is connected; without the panel, none is.
  EXPECT_FALSE(Services::Cheats.Connected());
}
