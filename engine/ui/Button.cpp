/*
 * Raises OnClick for a pointer click unless the button is not interactable.
 */
#include "engine/ui/Button.hpp"

namespace mf {

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) OnClick.Raise();
}

}  // namespace mf
