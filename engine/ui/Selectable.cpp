/*
 * Derives a control's state from its flags and surroundings and shows it as a tint and a scale.
 * Pointer events only change the hover and press flags; the per-frame update reads them and moves
 * the tint. Refresh keeps the group permission, graphic and rectangle found earlier and looks them
 * up again when a revision counter differs.
 */
#include "engine/ui/Selectable.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/time/Clock.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

void Selectable::Refresh() const {
  // Either a change in the tree or one in a canvas group can alter the permission, so both
  // counters are checked.
  if (GameObject::HierarchyRevision() != _seenHierarchy || CanvasGroup::Revision() != _seenGroups) {
    _seenHierarchy = GameObject::HierarchyRevision();
    _seenGroups = CanvasGroup::Revision();
    _groupsInteractable = CanvasGroup::EffectOn(Owner()).Interactable;
  }
  if (Owner().ComponentsRevision() != _seenComponents) {
    _seenComponents = Owner().ComponentsRevision();
    _graphic = Owner().GetComponent<Graphic>();
    _rect = Owner().GetComponent<RectTransform>();
  }
}

// All bits set serves as the "not seen yet" mark, making the next Refresh look everything up
// again.
void Selectable::Forget() const { _seenHierarchy = _seenGroups = _seenComponents = ~uint64_t{0}; }

bool Selectable::GroupsAllowInteraction() const {
  Refresh();
  return _groupsInteractable;
}

bool Selectable::IsInteractable() const {
  return _interactable && IsActiveAndEnabled() && GroupsAllowInteraction();
}

Graphic* Selectable::TargetGraphic() const {
  // An explicitly set target wins; the graphic on the same object is the fallback.
  if (Graphic* g = _target.Get()) return g;
  Refresh();
  return _graphic.Get();
}


RectTransform* Selectable::Rect() const {
  Refresh();
  return _rect.Get();
}

void Selectable::SetTargetGraphic(Graphic* g) { _target = g; }

Selectable::State Selectable::CurrentState() const {
  // Disabled is tested first because a control can be switched off while it is still held down.
  if (!IsInteractable()) return State::Disabled;
  if (_pressed) return State::Pressed;
  if (_hovered) return State::Highlighted;
  return State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) _pressed = true;
}

void Selectable::OnEnable() {
  // Groups above may have changed while this control was off without anyone telling it.
  Forget();
  ApplyState(true);
}

void Selectable::OnDisable() {
  // The flags are cleared here so that a press cut short by disabling does not show again on
  // enabling.
  _hovered = _pressed = false;
  if (Graphic* g = TargetGraphic()) g->SetTint(ColorWhite);
  if (RectTransform* rt = Rect()) rt->SetDisplayScale(glm::vec2(1.f));
}

void Selectable::Update() { ApplyState(false); }

void Selectable::ApplyState(bool instant) {
  Refresh();  // once for the state, the graphic and the rectangle below
  const State s = !(_interactable && IsActiveAndEnabled() && _groupsInteractable) ? State::Disabled
                  : _pressed                                                     ? State::Pressed
                  : _hovered                                                     ? State::Highlighted
                                                                                 : State::Normal;
  Color want = s == State::Disabled      ? _colors.Disabled
               : s == State::Pressed     ? _colors.Pressed
               : s == State::Highlighted ? _colors.Highlighted
                                         : _colors.Normal;
  if (instant || _colors.FadeDuration <= 0.f) {
    _tint = want;
  } else {
    // Straight towards the target, arriving within the fade duration.
    float step = std::max(Time::RealDeltaTime(), 0.f) / _colors.FadeDuration;
    // Each channel moves by at most `step`. With a fade of 0.1 s and a frame of 0.02 s the step is
    // 0.2, so going from 1 to 0.78 takes two frames.
    _tint += glm::clamp(want - _tint, Color(-step), Color(step));
  }
  if (Graphic* g = _target.Get() ? _target.Get() : _graphic.Get()) g->SetTint(_tint);
  if (RectTransform* rt = _rect.Get())
    rt->SetDisplayScale(glm::vec2(s == State::Pressed ? _pressedScale : 1.f));
}

}  // namespace mf
