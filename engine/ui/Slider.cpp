/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle. Pointer
 * positions become a fraction of the track, then a value, and pass through SetValue like values
 * set from code, so the same cleaning and change event apply.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

namespace {
bool Vertical(Slider::Direction d) {
  return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::Clean(float v) const {
  if (!std::isfinite(v)) v = _min;
  // std::clamp needs its bounds in order, and the range may run downwards, as from 10 to 0.
  v = std::clamp(v, std::min(_min, _max), std::max(_min, _max));
  return _wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float clean = Clean(v);
  // Compared after cleaning, so pushing further past an end raises no event.
  if (clean == _value) return;
  SetValueWithoutNotify(clean);
  OnValueChanged.Raise(_value);
}

void Slider::SetValueWithoutNotify(float v) {
  _value = Clean(v);
  UpdateVisuals();
}

void Slider::SetRange(float min, float max) {
  _min = std::isfinite(min) ? min : 0.f;
  _max = std::isfinite(max) ? max : 1.f;
  SetValue(_value);
  // SetValue returns early when the value still fits, yet its fraction may differ: 0.5 moves from
  // the middle to a quarter when the range grows from 0..1 to 0..2.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  _wholeNumbers = v;
  SetValue(_value);
}

void Slider::SetDirection(Direction d) {
  _direction = d;
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  if (_max == _min) return 0.f;
  return std::clamp((_value - _min) / (_max - _min), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * (std::isfinite(t) ? t : 0.f)); }

void Slider::SetFillRect(RectTransform* rt) {
  _fill = rt;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
  _handle = rt;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = Vertical(_direction) ? 1 : 0;
  float t = NormalizedValue();
  if (RectTransform* fill = _fill.Get()) {
    glm::vec2 lo(0.f), hi(1.f);
    // A reversed fill grows from the far end: at 0.3 it spans 0.7 to 1, and the handle sits at
    // 0.7.
    if (Reversed(_direction))
      lo[axis] = 1.f - t;
    else
      hi[axis] = t;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = _handle.Get()) {
    glm::vec2 lo(0.f), hi(1.f);
    lo[axis] = hi[axis] = Reversed(_direction) ? 1.f - t : t;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(glm::vec2 screen) {
  // The track is the fill's parent when there is one, else the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* fill = _fill.Get())
    if (GameObject* p = fill->Owner().Parent()) track = p->GetComponent<RectTransform>();
  if (!track) track = &RectTransform::Of(Owner());
  glm::vec2 local;
  if (!track->ScreenToLocalPoint(screen, local)) return;
  UIRect r = track->LocalRect();
  int axis = Vertical(_direction) ? 1 : 0;
  if (r.Size[axis] <= 0.f) return;
  // On a track 200 wide with Min at -100, a local x of 50 gives 0.75, or 0.25 when reversed.
  float t = std::clamp((local[axis] - r.Min[axis]) / r.Size[axis], 0.f, 1.f);
  SetNormalizedValue(Reversed(_direction) ? 1.f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  // The base records the press first; OnDrag relies on that flag.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.Position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable() && IsPressed()) SetFromPointer(e.Position);
}

}  // namespace mf
