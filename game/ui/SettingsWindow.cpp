#include "game/ui/SettingsWindow.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/audio/SoundService.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/uikit/FadeAnimation.hpp"
#include "game/uikit/ScaleAnimation.hpp"
#include "game/ui/SettingsWindowToggle.hpp"

namespace mf {

void SettingsWindow::SetToggles(SettingsWindowToggle* haptic, SettingsWindowToggle* sound) {
  _hapticToggle = haptic;
  _soundToggle = sound;
  if (_awoken) Listen();
}

void SettingsWindow::Awake() {
  Instance = this;
  _awoken = true;
  Listen();
}

void SettingsWindow::OnDestroy() {
  _hapticClick.Reset();
  _soundClick.Reset();
  _closeClick.Reset();
  _openClicks.clear();
}

void SettingsWindow::Listen() {
  _hapticClick.Reset();
  _soundClick.Reset();
  _closeClick.Reset();
  if (SettingsWindowToggle* t = _hapticToggle.Get()) _hapticClick = t->OnClick().Subscribe([this] { SwitchHaptic(); });
  if (SettingsWindowToggle* t = _soundToggle.Get()) _soundClick = t->OnClick().Subscribe([this] { SwitchSound(); });
  if (Button* close = _closeButton.Get()) _closeClick = close->OnClick.Subscribe([this] { Hide(); });
}

void SettingsWindow::AddOpenButton(Button* button) {
  if (!button) return;
  _openButtons.emplace_back(button);
  _openClicks.push_back(button->OnClick.Subscribe([this] { Show(); }));
}

std::vector<const Button*> SettingsWindow::OpenButtons() const {
  std::vector<const Button*> out;
  for (const auto& ref : _openButtons)
    if (const Button* b = ref.Get()) out.push_back(b);
  return out;
}

void SettingsWindow::LockField(bool locked) {
  GameManager* manager = GameManager::Instance.Get();
  Level* level = manager ? manager->CurLevel() : Level::Current();
  if (PlayingField* field = level ? level->Field() : nullptr) field->UpdateControls(locked, ControlsLock::Settings);
}

void SettingsWindow::Show() {
  TweenAnimatedUIElement::Show();
  if (PlayerProgressManager* progress = PlayerProgressManager::Instance.Get()) {
    if (SettingsWindowToggle* t = _hapticToggle.Get()) t->UpdateToggle(progress->HapticEnabled());
    if (SettingsWindowToggle* t = _soundToggle.Get()) t->UpdateToggle(progress->SoundEnabled());
  }
  SoundService::Get().SetState(AudioMixerSnapshotType::Menu);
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
  if (SettingsWindowToggle* t = _hapticToggle.Get()) t->UpdateToggle(progress->HapticEnabled());
}

void SettingsWindow::SwitchSound() {
  PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (!progress) return;
  progress->SetSoundEnabled(!progress->SoundEnabled());
  if (SettingsWindowToggle* t = _soundToggle.Get()) t->UpdateToggle(progress->SoundEnabled());
}

// [SECTION] Default look

SettingsWindow& SettingsWindow::Create(GameObject& parent) {
  World& world = parent.GetWorld();
  Localization& texts = Localization::Get();
  GameObject& root = world.Create("SettingsWindow", &parent.GetTransform());
  root.SetActive(false);
  RectTransform::Of(root).Stretch();
  CanvasGroup& group = root.AddComponent<CanvasGroup>();
  // The dimmed screen catches every press, so nothing below it is touched while it is open.
  Image& dim = root.AddComponent<Image>();
  dim.SetColor({0.f, 0.f, 0.05f, 0.55f});

  GameObject& panel = world.Create("Panel", &root.GetTransform());
  RectTransform& panelRect = RectTransform::Of(panel);
  panelRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  panelRect.SetSizeDelta({820.f, 760.f});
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

  SettingsWindowToggle& sound = SettingsWindowToggle::Create(panel, texts.Translate("Sound"), 60.f);
  SettingsWindowToggle& haptic = SettingsWindowToggle::Create(panel, texts.Translate("Haptics"), -130.f);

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
  fade.SetCanvasGroup(&group);
  fade.SetSetInitial(true);
  fade.SetInitialAlpha(0.f);
  fade.SetTargetAlpha(1.f);
  fade.SetDuration(0.2f);
  auto& pop = panel.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  pop.SetTargetScaleMultiplier(0.8f);
  pop.SetDuration(0.25f);

  SettingsWindow& window = root.AddComponent<SettingsWindow>();
  window._closeButton = &closeButton;
  window.SetToggles(&haptic, &sound);
  window.AddInAnimation(&fade);
  window.AddInAnimation(&pop);
  window.SetHideDelay(0.f);
  root.SetActive(true);
  window.InstantHide();
  return window;
}

TweenAnimatedUIElement& SettingsWindow::CreateGearButton(GameObject& parent, const char* name) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(root);
  rect.SetAnchors({1.f, 1.f}, {1.f, 1.f});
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
