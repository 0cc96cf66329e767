/*
 * Shows or hides an element by switching its owner object's active flag.
 */
#include "game/uikit/UIElement.hpp"

#include "engine/core/GameObject.hpp"

namespace mf {

void UIElement::Show() { Owner().SetActive(true); }

void UIElement::Hide() { Owner().SetActive(false); }

}  // namespace mf
