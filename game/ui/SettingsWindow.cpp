/*
 * Shows and changes the player's settings, and builds the window that holds them. Haptics and
 * sound go through the progress manager, while the comfort settings go through a load, change,
 * save and apply cycle on a preference store. The rows keep no settings of their own here: after a
 * change they are refreshed from the stored values, and opening the window refreshes them too.
 * Show and Hide are a pair, since Show sets the menu mix and locks the field and Hide undoes both.
 * Clicks reach the window through subscriptions that Listen makes once the window is awake.
 */
#include "game/ui/SettingsWindow.hpp"

#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/audio/SoundService.hpp"
#include "game/common/ComfortSettings.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/uikit/FadeAnimation.hpp"
#include "game/uikit/ScaleAnimation.hpp"
#include "game/ui/SettingsWindowChoice.hpp"
#include "game/ui/SettingsWindowToggle.hpp"

namespace mf {

// May be called before or after Awake. Earlier calls only store the toggles, later ones rewire all
// the window's own controls at once.
void SettingsWindow::SetToggles(SettingsWindowToggle* haptic, SettingsWindowToggle* sound) {
  _hapticToggle = haptic;
  _soundToggle = sound;
  if (_awoken) Listen();
}

void SettingsWindow::SetComfortRows(SettingsWindowChoice* speed, SettingsWindowToggle* tapToSkip,
                                    SettingsWindowToggle* reducedMotion, SettingsWindowToggle* largeText) {
  _speedChoice = speed;
  _tapToSkipToggle = tapToSkip;
  _reducedMotionToggle = reducedMotion;
  _largeTextToggle = largeText;
  if (_awoken) Listen();
}

void SettingsWindow::Awake() {
  // A later window takes over the slot from an earlier one.
  Instance = this;
  _awoken = true;
  Listen();
}

void SettingsWindow::OnDestroy() {
  // The callbacks capture `this`, so none of them may outlive the window.
  _hapticClick.Reset();
  _soundClick.Reset();
  _closeClick.Reset();
  _speedChosen.Reset();
  _tapToSkipClick.Reset();
  _reducedMotionClick.Reset();
  _largeTextClick.Reset();
  _openClicks.clear();
}

// Safe to repeat, because it runs again whenever the rows are replaced: each old subscription is
// dropped before a new one is made, otherwise one click would switch a setting twice and seem to
// do nothing. Absent controls are skipped. The open buttons are not touched here, as AddOpenButton
// subscribes to them itself.
void SettingsWindow::Listen() {
  _hapticClick.Reset();
  _soundClick.Reset();
  _closeClick.Reset();
  if (SettingsWindowToggle* t = _hapticToggle.Get()) _hapticClick = t->OnClick().Subscribe([this] { SwitchHaptic(); });
  if (SettingsWindowToggle* t = _soundToggle.Get()) _soundClick = t->OnClick().Subscribe([this] { SwitchSound(); });
  if (Button* close = _closeButton.Get()) _closeClick = close->OnClick.Subscribe([this] { Hide(); });
  _speedChosen.Reset();
  _tapToSkipClick.Reset();
  _reducedMotionClick.Reset();
  _largeTextClick.Reset();
  if (SettingsWindowChoice* c = _speedChoice.Get())
    _speedChosen = c->Chosen.Subscribe([this](int32_t percent) { SetAnimationSpeed(percent); });
  if (SettingsWindowToggle* t = _tapToSkipToggle.Get()) _tapToSkipClick = t->OnClick().Subscribe([this] { SwitchTapToSkip(); });
  if (SettingsWindowToggle* t = _reducedMotionToggle.Get())
    _reducedMotionClick = t->OnClick().Subscribe([this] { SwitchReducedMotion(); });
  if (SettingsWindowToggle* t = _largeTextToggle.Get()) _largeTextClick = t->OnClick().Subscribe([this] { SwitchLargeText(); });
}

// Subscribes at once, whether or not the window is awake. A null button is ignored. Duplicates are
// not filtered, so adding one button twice makes each click call Show twice.
void SettingsWindow::AddOpenButton(Button* button) {
  if (!button) return;
  _openButtons.emplace_back(button);
  _openClicks.push_back(button->OnClick.Subscribe([this] { Show(); }));
}

std::vector<const Button*> SettingsWindow::OpenButtons() const {
  std::vector<const Button*> out;
  // Buttons whose reference no longer resolves are left out, so the list can be shorter than the
  // number added.
  for (const auto& ref : _openButtons)
    if (const Button* b = ref.Get()) out.push_back(b);
  return out;
}

void SettingsWindow::LockField(bool locked) {
  GameManager* manager = GameManager::Instance.Get();
  // Level::Current() is asked only when there is no game manager. A manager without a current
  // level means that no field is locked.
  Level* level = manager ? manager->CurLevel() : Level::Current();
  if (PlayingField* field = level ? level->Field() : nullptr) field->UpdateControls(locked, ControlsLock::Settings);
}

void SettingsWindow::Show() {
  TweenAnimatedUIElement::Show();
  // Without a progress manager these two toggles keep their previous look; the comfort rows are
  // still refreshed, because Store has a fallback.
  if (PlayerProgressManager* progress = PlayerProgressManager::Instance.Get()) {
    if (SettingsWindowToggle* t = _hapticToggle.Get()) t->UpdateToggle(progress->HapticEnabled());
    if (SettingsWindowToggle* t = _soundToggle.Get()) t->UpdateToggle(progress->SoundEnabled());
  }
  ShowComfort();
  SoundService::Get().SetState(AudioMixerSnapshotType::Menu);
  // Hide must follow at some point to release this lock and leave the menu mix.
  LockField(true);
}

void SettingsWindow::Hide() {
  TweenAnimatedUIElement::Hide();
  SoundService::Get().SetState(AudioMixerSnapshotType::Resume);
  LockField(false);
}

void SettingsWindow::SwitchHaptic() {
  PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (!progress) return;
  progress->SetHapticEnabled(!progress->HapticEnabled());
  // Reads the setting back rather than reusing the flipped value, so the toggle shows what the
  // manager actually holds.
  if (SettingsWindowToggle* t = _hapticToggle.Get()) t->UpdateToggle(progress->HapticEnabled());
}

void SettingsWindow::SwitchSound() {
  PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (!progress) return;
  progress->SetSoundEnabled(!progress->SoundEnabled());
  if (SettingsWindowToggle* t = _soundToggle.Get()) t->UpdateToggle(progress->SoundEnabled());
}

// Uses the progress manager's own store when there is one, so that comfort settings are read and
// written in the same place, and the shared instance otherwise.
PreferenceStore& SettingsWindow::Store() const {
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  return progress ? progress->Store() : PreferenceStore::Instance();
}

void SettingsWindow::ShowComfort() {
  const ComfortSettings::Values v = ComfortSettings::Load(Store());
  if (SettingsWindowChoice* c = _speedChoice.Get()) c->UpdateChoice(v.SpeedPercent);
  if (SettingsWindowToggle* t = _tapToSkipToggle.Get()) t->UpdateToggle(v.TapToSkip);
  if (SettingsWindowToggle* t = _reducedMotionToggle.Get()) t->UpdateToggle(v.ReducedMotion);
  if (SettingsWindowToggle* t = _largeTextToggle.Get()) t->UpdateToggle(v.LargeText);
}

// The one path for every comfort change. It loads all values afresh, so altering one field keeps
// the others as saved. Saving comes before ShowComfort, which loads from the store again; in the
// other order the rows would show the old value. For example, choosing 150 sets only SpeedPercent,
// saves and applies the whole set, then refreshes all four rows.
template <class Change>
void SettingsWindow::ChangeComfort(Change change) {
  PreferenceStore& store = Store();
  ComfortSettings::Values v = ComfortSettings::Load(store);
  change(v);
  ComfortSettings::Save(store, v);
  ComfortSettings::Apply(v);
  ShowComfort();
}

void SettingsWindow::SetAnimationSpeed(int32_t percent) {
  // Sets a given value instead of flipping one, so choosing the current speed again changes
  // nothing in the settings.
  ChangeComfort([percent](ComfortSettings::Values& v) { v.SpeedPercent = percent; });
}
void SettingsWindow::SwitchTapToSkip() {
  ChangeComfort([](ComfortSettings::Values& v) { v.TapToSkip = !v.TapToSkip; });
}
void SettingsWindow::SwitchReducedMotion() {
  ChangeComfort([](ComfortSettings::Values& v) { v.ReducedMotion = !v.ReducedMotion; });
}
void SettingsWindow::SwitchLargeText() {
  ChangeComfort([](ComfortSettings::Values& v) { v.LargeText = !v.LargeText; });
}

// [SECTION] Default look

SettingsWindow& SettingsWindow::Create(GameObject& parent) {
  World& world = parent.GetWorld();
  Localization& texts = Localization::Get();
  GameObject& root = world.Create("SettingsWindow", &parent.GetTransform());
  // Kept inactive while it is built, so that Awake finds the controls already assigned.
  root.SetActive(false);
  RectTransform::Of(root).Stretch();
  CanvasGroup& group = root.AddComponent<CanvasGroup>();
  // The dimmed screen catches every press, so nothing below it is touched while it is open.
  Image& dim = root.AddComponent<Image>();
  // This image stretches over the whole parent, not just the panel, and is mostly transparent so
  // the game stays visible behind it.
  dim.SetColor({0.f, 0.f, 0.05f, 0.55f});

  GameObject& panel = world.Create("Panel", &root.GetTransform());
  RectTransform& panelRect = RectTransform::Of(panel);
  panelRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  panelRect.SetSizeDelta({880.f, 1200.f});
  Image& panelImage = panel.AddComponent<Image>();
  panelImage.SetSprite(Sprite::RoundedRect(48.f));
  panelImage.SetColor({0.16f, 0.22f, 0.42f, 1.f});

  GameObject& title = world.Create("Title", &panel.GetTransform());
  RectTransform& titleRect = RectTransform::Of(title);
  titleRect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
  titleRect.SetPivot({0.5f, 1.f});
  titleRect.SetAnchoredPosition({0.f, -50.f});
  titleRect.SetSizeDelta({0.f, 120.f});
  Label& titleLabel = title.AddComponent<Label>();
  titleLabel.SetText(texts.Translate("Settings"));
  titleLabel.SetFontSize(84.f);

  // One row every 160 units below the title: the two switches, then the comfort settings.
  float row = 360.f;
  // Returns the current height and moves down for the next row. The six calls give 360, 200, 40,
  // -120, -280 and -440, so the order of the statements below is the order on screen, and a row
  // inserted between them shifts the later ones down.
  auto next = [&row] { return std::exchange(row, row - 160.f); };
  SettingsWindowToggle& sound = SettingsWindowToggle::Create(panel, texts.Translate("Sound"), next());
  SettingsWindowToggle& haptic = SettingsWindowToggle::Create(panel, texts.Translate("Haptics"), next());
  // The numbers are percentages of normal speed, so 150 stands for one and a half times. They are
  // what SetAnimationSpeed receives and what UpdateChoice is given to mark the current option.
  SettingsWindowChoice& speed = SettingsWindowChoice::Create(
      panel, "AnimationSpeed", texts.Translate("Animation Speed"),
      {{100, texts.Translate("Speed 1")}, {150, texts.Translate("Speed 1.5")}, {200, texts.Translate("Speed 2")}}, next());
  SettingsWindowToggle& tapToSkip = SettingsWindowToggle::Create(panel, texts.Translate("Tap To Skip"), next());
  SettingsWindowToggle& reducedMotion = SettingsWindowToggle::Create(panel, texts.Translate("Reduced Motion"), next());
  SettingsWindowToggle& largeText = SettingsWindowToggle::Create(panel, texts.Translate("Large Text"), next());

  GameObject& close = world.Create("CloseButton", &panel.GetTransform());
  RectTransform& closeRect = RectTransform::Of(close);
  closeRect.SetAnchors({1.f, 1.f}, {1.f, 1.f});
  closeRect.SetAnchoredPosition({-70.f, -70.f});
  closeRect.SetSizeDelta({110.f, 110.f});
  Image& closeImage = close.AddComponent<Image>();
  closeImage.SetSprite(Sprite::Circle());
  closeImage.SetColor({1.f, 1.f, 1.f, 0.18f});
  Button& closeButton = close.AddComponent<Button>();
  GameObject& cross = world.Create("Glyph", &close.GetTransform());
  RectTransform::Of(cross).Stretch();
  Label& crossLabel = cross.AddComponent<Label>();
  crossLabel.SetText("\u2715");
  crossLabel.SetFont("Body");  // the cross is in DejaVu, not in the display face
  crossLabel.SetFontSize(60.f);

  auto& fade = root.AddComponent<FadeAnimation>();
  // The group sits on the root, so the dimming and the panel fade together from 0 to 1.
  fade.SetCanvasGroup(&group);
  fade.SetSetInitial(true);
  fade.SetInitialAlpha(0.f);
  fade.SetTargetAlpha(1.f);
  fade.SetDuration(0.2f);
  // Put on the panel rather than the root, so the panel grows from 0.8 of its size while the
  // dimming keeps covering the whole screen.
  auto& pop = panel.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  pop.SetTargetScaleMultiplier(0.8f);
  pop.SetDuration(0.25f);

  SettingsWindow& window = root.AddComponent<SettingsWindow>();
  // Must be set before the root is activated: nothing calls Listen for the close button alone, so
  // a later assignment would stay unwired until the rows were next replaced.
  window._closeButton = &closeButton;
  // Haptics come first here although sound is the upper row. Both have the same type, so swapped
  // arguments would compile and cross the two settings.
  window.SetToggles(&haptic, &sound);
  window.SetComfortRows(&speed, &tapToSkip, &reducedMotion, &largeText);
  window.AddInAnimation(&fade);
  window.AddInAnimation(&pop);
  window.SetHideDelay(0.f);
  root.SetActive(true);
  // Hide() is not used for this first hiding, because it would also switch the mix to Resume and
  // release the field lock although the window was never opened.
  window.InstantHide();
  return window;
}

// Only builds the look. The button does nothing until the caller passes it to AddOpenButton, so
// the same function can serve several screens, told apart by `name`.
TweenAnimatedUIElement& SettingsWindow::CreateGearButton(GameObject& parent, const char* name) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(root);
  rect.SetAnchors({1.f, 1.f}, {1.f, 1.f});
  // Measured from the parent's top right corner: 85 units in and 340 down.
  rect.SetAnchoredPosition({-85.f, -340.f});
  rect.SetSizeDelta({130.f, 130.f});
  Image& image = root.AddComponent<Image>();
  image.SetSprite(Sprite::Circle());
  image.SetColor({0.f, 0.f, 0.f, 0.35f});
  root.AddComponent<Button>();
  GameObject& glyph = world.Create("Glyph", &root.GetTransform());
  RectTransform::Of(glyph).Stretch();
  Label& label = glyph.AddComponent<Label>();
  label.SetText("\u2699");
  label.SetFont("Body");  // the gear glyph is in DejaVu, not in the display face
  label.SetFontSize(84.f);
  auto& pop = root.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  TweenAnimatedUIElement& element = root.AddComponent<TweenAnimatedUIElement>();
  element.AddInAnimation(&pop);
  element.SetHideDelay(0.f);
  return element;
}

}  // namespace mf
