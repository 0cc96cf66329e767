// The settings window and the buttons' press feedback, played through the real input path.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/audio/SoundRecorder.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/ui/ButtonScaler.hpp"
#include "game/ui/CustomizableButton.hpp"
#include "game/ui/SettingsWindow.hpp"
#include "game/scenes/StartScreen.hpp"
#include "game/ui/SettingsWindowChoice.hpp"
#include "game/ui/SettingsWindowToggle.hpp"
#include "game/common/ComfortSettings.hpp"
#include "engine/time/Clock.hpp"
#include "engine/ui/Label.hpp"
#include "tests/game/scenes/GameSceneFixture.hpp"

using namespace mf;

namespace {

// Adds helpers that work from what the player can see or hear: a click goes to a component's place
// on the screen, and the sound is read back from the mixer.
class SettingsTest : public test::GameSceneTest {
protected:
  // Worked out anew on each call from the current layout, so a component that has moved since the
  // last click is still hit in the middle.
  static glm::vec2 Centre(const Component& c) { return RectTransform::Of(c.Owner()).ScreenRect().Center(); }
  // A press and release on the middle of `c`, then a few frames for the UI to answer.
  static void Click(const Component& c) {
    Input::InjectPress(Centre(c).x, Centre(c).y);
    for (int i = 0; i < 3; ++i) SimRunner::Frame();
  }
  // db starts at 1, which matches neither of the values the tests expect (0 and -80), so a call
  // that left it untouched could not pass for a real reading.
  float MasterDb() const {
    float db = 1;
    scene.Audio.Sound->Mixer()->GetFloat("masterVolume", db);
    return db;
  }
  // Index 1 is the opener used during play; the start screen test presses the one at index 0.
  const Button* PlayGear() const { return scene.Settings->OpenButtons().at(1); }
};

}  // namespace

TEST_F(SettingsTest, TheWindowLocksTheFieldWithItsOwnLockAndItsSwitchesAreSavedAcrossARelaunch) {
  Begin();
  // Shows that taps were accepted before the window opened, so the later refusal can be put down
  // to the window.
  ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  PlayingField* field = GameScene::CurrentField();
  Click(*PlayGear());
  // Neither window nor field is used after the world is replaced further down; from there the test
  // reads everything through scene again.
  SettingsWindow& window = *scene.Settings;
  ASSERT_TRUE(window.IsShown());
  EXPECT_TRUE(field->ControlsLockedBy(ControlsLock::Settings));
  EXPECT_FALSE(GameScene::FieldAcceptsTaps());
  // Only bit 2 is tested here, so other bits may be set beside it. The check after closing asks
  // for exactly 1, which also proves that this bit is gone.
  EXPECT_EQ(scene.Audio.Sound->CurrentType() & 2, 2) << "the menu mix";
  field->UpdateControls(false);  // the level's own lock released meanwhile leaves the window's
  EXPECT_TRUE(field->ControlsLocked());

  Click(*window.SoundToggle()->GetButton());
  Click(*window.HapticToggle()->GetButton());
  // The default of -1 keeps a key that was never written apart from a saved 0.
  EXPECT_EQ(store->GetInt("SoundEnabled", -1), 0);
  EXPECT_EQ(store->GetInt("HapticEnabled", -1), 0);
  EXPECT_EQ(MasterDb(), -80.f) << "sound off silences the mix at once";
  // Kept as the reference for the unlit look. After the relaunch it is compared with both
  // switches, so they have to share one off colour.
  const glm::vec4 off = window.SoundToggle()->Back()->GetColor();
  Click(*window.SoundToggle()->GetButton());
  EXPECT_EQ(store->GetInt("SoundEnabled", -1), 1) << "off and on again: as it was, and saved";
  EXPECT_EQ(MasterDb(), 0.f);
  EXPECT_NE(window.SoundToggle()->Back()->GetColor(), off);
  // The third click leaves the sound off (off, on, off), so the relaunch has something to restore
  // that differs from the state the test began with.
  Click(*window.SoundToggle()->GetButton());

  Click(*window.CloseButton());
  // A condition that is never true turns RunUntil into a plain wait, here 0.6 s for the window to
  // finish closing.
  SimRunner::RunUntil([] { return false; }, 0.6);
  EXPECT_FALSE(window.IsShown());
  EXPECT_FALSE(field->ControlsLocked());
  EXPECT_TRUE(GameScene::FieldAcceptsTaps());
  EXPECT_EQ(scene.Audio.Sound->CurrentType(), 1) << "back to the default mix";

  // A relaunch on the same store: both switches stay off and the mix starts silent.
  Scheduler::Get().Clear();
  // The scheduler and the tween manager are singletons that outlive the world. They are emptied
  // before the old world goes, or pending work could run against destroyed objects.
  TweenManager::Get().Clear();
  // The assignment builds the new world first and then destroys the old one. The store is left
  // alone, so the next Begin finds the saved zeros.
  world = std::make_unique<World>();
  Begin();
  SimRunner::Frame();
  EXPECT_FALSE(scene.Progress->SoundEnabled());
  EXPECT_FALSE(scene.Progress->HapticEnabled());
  EXPECT_EQ(MasterDb(), -80.f);
  // Opened directly and checked without running a frame: the colours have to be right as soon as
  // Show returns.
  scene.Settings->Show();
  EXPECT_EQ(scene.Settings->SoundToggle()->Back()->GetColor(), off);
  EXPECT_EQ(scene.Settings->HapticToggle()->Back()->GetColor(), off);
}

TEST_F(SettingsTest, TheComfortRowsAreSavedAndTakeEffectAtOnce) {
  // The comfort settings are static and would leak into later tests. A destructor puts the
  // defaults back even when a failed ASSERT leaves the test early.
  struct Reset {
    ~Reset() { ComfortSettings::Apply({}); }
  } reset;
  Begin();
  ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  Click(*PlayGear());
  SettingsWindow& window = *scene.Settings;
  ASSERT_TRUE(window.IsShown());
  SettingsWindowChoice& speed = *window.SpeedChoice();
  EXPECT_EQ(speed.Value(), 100);
  // Taken while 100 is the chosen value, so this is the colour of a segment that is not chosen.
  const glm::vec4 off = speed.BackOf(200)->GetColor();

  Click(*speed.SegmentOf(200));
  EXPECT_EQ(store->GetInt("AnimationSpeed", -1), 200);
  // The saved number is a percentage of normal speed: 200 gives 2.0 and 150 below gives 1.5.
  EXPECT_FLOAT_EQ(Time::PresentationSpeed(), 2.f);
  EXPECT_NE(speed.BackOf(200)->GetColor(), off) << "the chosen segment lights up";
  // Choosing one segment has to unlight the previous one, so a single choice shows at a time.
  EXPECT_EQ(speed.BackOf(100)->GetColor(), off);
  Click(*speed.SegmentOf(150));
  EXPECT_EQ(store->GetInt("AnimationSpeed", -1), 150);
  EXPECT_FLOAT_EQ(Time::PresentationSpeed(), 1.5f);

  Click(*window.TapToSkipToggle()->GetButton());
  Click(*window.ReducedMotionToggle()->GetButton());
  Click(*window.LargeTextToggle()->GetButton());
  EXPECT_EQ(store->GetInt("TapToSkip", -1), 1);
  EXPECT_EQ(store->GetInt("ReducedMotion", -1), 1);
  EXPECT_EQ(store->GetInt("LargeText", -1), 1);
  EXPECT_TRUE(ComfortSettings::TapToSkip());
  EXPECT_TRUE(ComfortSettings::ReducedMotion());
  EXPECT_FLOAT_EQ(Label::TextScale, ComfortSettings::LargeTextScale);
  // Must be read before the next click switches the row off. It serves below as the lit colour for
  // the other two switches as well.
  const glm::vec4 on = window.LargeTextToggle()->Back()->GetColor();
  Click(*window.LargeTextToggle()->GetButton());
  EXPECT_EQ(store->GetInt("LargeText", -1), 0) << "on and off again";
  EXPECT_FLOAT_EQ(Label::TextScale, 1.f);

  // Reopened, the window shows what is saved.
  Click(*window.CloseButton());
  SimRunner::RunUntil([] { return false; }, 0.6);
  Click(*PlayGear());
  // The last choice counts: 150 replaced the 200 that was picked first.
  EXPECT_EQ(window.SpeedChoice()->Value(), 150);
  EXPECT_EQ(window.TapToSkipToggle()->Back()->GetColor(), on);
  EXPECT_EQ(window.ReducedMotionToggle()->Back()->GetColor(), on);
  EXPECT_NE(window.LargeTextToggle()->Back()->GetColor(), on);
}

TEST_F(SettingsTest, OnTheStartScreenTheWindowChangesOnlyTheMix) {
  store->SetInt("Level", 3);  // past the tutorials: the game opens on the start screen
  Begin();
  const Button* gear = scene.Settings->OpenButtons().at(0);
  // Reaching the start state is not enough, as the gear must also be able to take a press; both
  // have to hold within 5 s.
  ASSERT_TRUE(RunUntil([&] { return State() == UIState::Start && AutoplayBot::Pressable(gear); }, 5));
  SimRunner::RunUntil([] { return false; }, 1.0);  // the start screen settles
  Click(*gear);
  EXPECT_TRUE(scene.Settings->IsShown());
  EXPECT_EQ(scene.Audio.Sound->CurrentType() & 2, 2);
  // With no field in play there is nothing to lock, so the window has to open and close without
  // one.
  EXPECT_EQ(GameScene::CurrentField(), nullptr);
  Click(*scene.Settings->CloseButton());
  // No extra wait here: the mix has to be back within the few frames that Click runs.
  EXPECT_EQ(scene.Audio.Sound->CurrentType(), 1);
}

TEST_F(SettingsTest, APressDraggedOutMakesOneTapSoundAndTheButtonComesBackTwice) {
  Begin();
  ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  SoundRecorder sounds;
  const Button& gear = *PlayGear();
  Transform& t = gear.Owner().GetTransform();
  // Taken once before the button shrinks, so the drag, the release and the second press all refer
  // to the same spot.
  const glm::vec2 at = Centre(gear);
  // Only the down half of a click, so the pointer stays held while the scale is observed.
  Input::InjectDown(at.x, at.y);
  SimRunner::RunUntil([] { return false; }, 0.2);
  EXPECT_NEAR(t.LocalScale().x, 0.9f, 1e-3) << "pressed: 90 % within 0.15 s";
  EXPECT_NEAR(t.LocalScale().z, 1.f, 1e-6);
  Input::InjectMove(at.x - 300, at.y + 300);
  SimRunner::RunUntil([] { return false; }, 0.2);
  EXPECT_NEAR(t.LocalScale().x, 1.f, 1e-3) << "dragged out: back to size";
  // Size and press are tracked apart: leaving the button restores its size, but only the release
  // ends the press.
  EXPECT_TRUE(gear.GetComponent<ButtonScaler>()->Pressed());
  Input::InjectUp(at.x - 300, at.y + 300);
  SimRunner::RunUntil([] { return false; }, 0.2);
  EXPECT_FALSE(gear.GetComponent<ButtonScaler>()->Pressed());
  // One sound for the whole gesture of press, drag and release.
  EXPECT_EQ(sounds.Count("Button Tap"), 1u);
  EXPECT_FALSE(scene.Settings->IsShown()) << "released outside: no click";

  gear.GetComponent<CustomizableButton>()->SetEnabled(false);
  Input::InjectDown(at.x, at.y);
  SimRunner::RunUntil([] { return false; }, 0.2);
  EXPECT_NEAR(t.LocalScale().x, 1.f, 1e-3) << "a disabled event source gives no feedback";
  // Still 1, the tap counted before the button was disabled, so the second press added none.
  EXPECT_EQ(sounds.Count("Button Tap"), 1u);
  // Input is static, so the pointer is let go here and not left held for whatever runs next.
  Input::InjectUp(at.x, at.y);
  SimRunner::Frame();
}
