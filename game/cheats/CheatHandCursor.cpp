/*
 * Moves a cursor image to the touch point on each update and scales it when a press begins or
 * ends. The previous press state is kept between updates to notice that change.
 */
#include "game/cheats/CheatHandCursor.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/cheats/TouchReading.hpp"
#include "game/content/SettingsFacade.hpp"

namespace mf {

void CheatHandCursor::SetCursor(RectTransform* cursor) {
  _cursor = cursor;
  if (cursor) _cg = cursor->Owner().GetComponent<CanvasGroup>();
}

void CheatHandCursor::Awake() {
  if (RectTransform* cursor = _cursor.Get()) _cg = cursor->Owner().GetComponent<CanvasGroup>();
}

void CheatHandCursor::Update() {
  RectTransform* cursor = _cursor.Get();
  if (!cursor) return;
  const TouchReading reading = TouchReading::Read(_wasPressed, *cursor);
  // Only a change starts a tween, so a held press does not restart it. Without settings the
  // duration is zero.
  if (_visible && reading.Pressed != _wasPressed) {
    _scaleTween.Kill();
    const SettingsFacade* settings = SettingsFacade::Instance();
    const float duration = settings ? settings->CheatsSettings().HandAppearDuration() : 0.f;
    const Ease ease = settings ? settings->CheatsSettings().HandAppearEase() : Ease::InOutSine;
    _scaleTween =
        Tweens::Scale(cursor->Owner().GetTransform(), reading.Pressed ? _pressedScale : 1.f, duration).SetEase(ease);
  }
  // Press and position are followed while hidden too, so the hand reappears at the current point
  // and an old press is not taken for a new one.
  _wasPressed = reading.Pressed;
  cursor->SetAnchoredPosition(reading.CanvasPoint);
}

void CheatHandCursor::SwitchVisibility() {
  _visible = !_visible;
  if (RectTransform* cursor = _cursor.Get()) cursor->Owner().SetActive(_visible);
  if (!_visible) _scaleTween.Kill();
}

}  // namespace mf
