/*
 * Plays a button's press feedback by turning pointer events into scale tweens, a sound and a
 * haptic. Awake stores the resting scale and subscribes to the CustomizableButton on the same
 * object, so that component has to be there first; Attach sees to this order. The pressed flag
 * links the three handlers: a release or an exit does nothing unless a press came before.
 */
#include "game/ui/ButtonScaler.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/audio/SoundService.hpp"
#include "game/flow/GameManager.hpp"
#include "game/ui/CustomizableButton.hpp"

namespace mf {

void ButtonScaler::Awake() {
  // Each tween's target comes from this scale and not from the current one, so quick repeated
  // presses cannot shrink the button further and further.
  _initScale = GetTransform().LocalScale();
  _customizableButton = GetComponent<CustomizableButton>();
  if (CustomizableButton* source = _customizableButton.Get()) {
    _down = source->PointerDownEvent.Subscribe([this] { OnDown(); });
    _up = source->PointerUpEvent.Subscribe([this] { OnUp(); });
    _exit = source->PointerExitEvent.Subscribe([this] { OnExit(); });
  }
}

void ButtonScaler::OnDestroy() {
  _down.Reset();
  _up.Reset();
  _exit.Reset();
}

void ButtonScaler::ScaleTo(const glm::vec3& scale) {
  // Earlier scale tweens are not stopped: the newest one ends last and wins.
  Tweens::Scale(GetTransform(), scale, _duration * 0.5f).SetRealTime();
}

void ButtonScaler::OnDown() {
  _pressed = true;
  if (GameManager* manager = GameManager::Instance.Get()) manager->PlayHaptic(HapticPreset::LightImpact);
  SoundService::Get().Play(*this, _tapSoundProfile);
  ScaleTo(_initScale * _scaleOnClick);
}

void ButtonScaler::OnUp() {
  if (!_pressed) return;
  _pressed = false;
  ScaleTo(_initScale);
}

void ButtonScaler::OnExit() {
  // Back to size at once, but the press stays: the release tweens back once more.
  if (_pressed) ScaleTo(_initScale);
}

// The holder copies the anchors, position and size before the button's own are overwritten;
// afterwards the button stretches over the holder with no offset.
GameObject& ButtonScaler::WrapWithParent() {
  GameObject& button = Owner();
  RectTransform& rect = RectTransform::Of(button);
  GameObject& holder = GetWorld().Create(button.Name() + "Holder", button.GetTransform().Parent());
  RectTransform& holderRect = RectTransform::Of(holder);
  holderRect.SetAnchors(rect.AnchorMin(), rect.AnchorMax());
  holderRect.SetAnchoredPosition(rect.AnchoredPosition());
  holderRect.SetSizeDelta(rect.SizeDelta());
  button.GetTransform().SetParent(&holder.GetTransform(), false);
  rect.SetAnchoredPosition({0.f, 0.f});
  rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rect.SetSizeDelta({0.f, 0.f});
  return holder;
}

ButtonScaler& ButtonScaler::Attach(GameObject& button, const SoundProfile* tapSound) {
  // A second call changes nothing: the existing scaler keeps its sound and tapSound is ignored.
  if (ButtonScaler* existing = button.GetComponent<ButtonScaler>()) return *existing;
  if (Button* b = button.GetComponent<Button>()) b->SetPressedScale(1.f);
  if (!button.GetComponent<CustomizableButton>()) button.AddComponent<CustomizableButton>();
  ButtonScaler& scaler = button.AddComponent<ButtonScaler>();
  scaler.SetTapSoundProfile(tapSound);
  return scaler;
}

}  // namespace mf
