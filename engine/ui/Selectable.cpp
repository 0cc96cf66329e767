#include "engine/ui/Selectable.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/time/Clock.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

bool Selectable::IsInteractable() const {
  return _interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(Owner()).Interactable;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = _target.Get()) return g;
  return Owner().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) { _target = g; }

Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (_pressed) return State::Pressed;
  if (_hovered) return State::Highlighted;
  return State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) _pressed = true;
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
  _hovered = _pressed = false;
  if (Graphic* g = TargetGraphic()) g->SetTint(ColorWhite);
  if (auto* rt = Owner().GetComponent<RectTransform>()) rt->SetDisplayScale(glm::vec2(1.f));
}

void Selectable::Update() { ApplyState(false); }

void Selectable::ApplyState(bool instant) {
  State s = CurrentState();
  Color want = s == State::Disabled      ? _colors.Disabled
               : s == State::Pressed     ? _colors.Pressed
               : s == State::Highlighted ? _colors.Highlighted
                                         : _colors.Normal;
  if (instant || _colors.FadeDuration <= 0.f) {
    _tint = want;
  } else {
    // Straight towards the target, arriving within the fade duration.
    float step = std::max(Time::RealDeltaTime(), 0.f) / _colors.FadeDuration;
    _tint += glm::clamp(want - _tint, Color(-step), Color(step));
  }
  if (Graphic* g = TargetGraphic()) g->SetTint(_tint);
  if (auto* rt = Owner().GetComponent<RectTransform>())
    rt->SetDisplayScale(glm::vec2(s == State::Pressed ? _pressedScale : 1.f));
}

}  // namespace mf
