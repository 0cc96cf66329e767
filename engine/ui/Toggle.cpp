/*
 * Keeps an on/off value and the check mark graphic's enabled state in step, whichever of the two
 * is set last.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/ui/Graphic.hpp"

namespace mf {

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  // The value and check mark change first, so listeners already see the new state.
  SetIsOnWithoutNotify(on);
  OnValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowCheckmark();
}

void Toggle::SetCheckmark(Graphic* g) {
  _checkmark = g;
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  if (Graphic* g = _checkmark.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace mf
