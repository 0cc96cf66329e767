/*
 * Moves a marker to the touch point every frame and fades it when a press starts or ends. Update
 * compares each reading with the pressed state kept from the frame before, so a change starts one
 * fade. The visibility switch gates only the fades: position and pressed state keep following
 * while it is off.
 */
#include "game/cheats/CheatHandCursorV2.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/cheats/TouchReading.hpp"
#include "game/content/SettingsFacade.hpp"

namespace mf {

void CheatHandCursorV2::SetCursor(RectTransform* cursor) {
  _cursor = cursor;
  // Looked up here as well as in Awake, so the group is found whichever of the two runs first.
  _cg = cursor ? cursor->Owner().GetComponent<CanvasGroup>() : nullptr;
  if (CanvasGroup* cg = _cg.Get()) cg->SetAlpha(_visible ? 1.f : 0.f);
}

void CheatHandCursorV2::Awake() {
  if (RectTransform* cursor = _cursor.Get()) _cg = cursor->Owner().GetComponent<CanvasGroup>();
  if (CanvasGroup* cg = _cg.Get()) cg->SetAlpha(_visible ? 1.f : 0.f);
}

void CheatHandCursorV2::Update() {
  RectTransform* cursor = _cursor.Get();
  if (!cursor) return;
  const TouchReading reading = TouchReading::Read(_wasPressed, *cursor);
  CanvasGroup* cg = _cg.Get();
  if (_visible && cg && reading.Pressed != _wasPressed) {
    _fade.Kill();
    const SettingsFacade* settings = SettingsFacade::Instance();
    const float appear = settings ? settings->CheatsSettings().HandAppearDuration() : 0.f;
    const float hide = settings ? settings->CheatsSettings().HandHideDuration() : 0.f;
    const Ease appearEase = settings ? settings->CheatsSettings().HandAppearEase() : Ease::InOutSine;
    const Ease hideEase = settings ? settings->CheatsSettings().HandHideEase() : Ease::InOutSine;
    ObjectRef<CanvasGroup> group = cg;
    _fade = Tweens::To([group] { return group ? group->Alpha() : 0.f; },
                       [group](float a) {
                         if (CanvasGroup* g = group.Get()) g->SetAlpha(a);
                       },
                       reading.Pressed ? 1.f : 0.f, reading.Pressed ? appear : hide)
                .SetEase(reading.Pressed ? appearEase : hideEase)
                .SetLink(cg->Owner());
  }
  // Kept up to date while switched off too, so a touch already held when the switch goes on starts
  // no fade in.
  _wasPressed = reading.Pressed;
  cursor->SetAnchoredPosition(reading.CanvasPoint);
}

void CheatHandCursorV2::SwitchVisibility() {
  const bool wasVisible = _visible;
  _visible = !_visible;
  if (!wasVisible) return;
  // A fade left running would write its own alpha over the zero set below.
  _fade.Kill();
  if (CanvasGroup* cg = _cg.Get()) cg->SetAlpha(0.f);
}

}  // namespace mf
