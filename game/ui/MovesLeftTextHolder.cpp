/*
 * Finds the label, canvas group and rectangle on its own object when created, then reads and
 * writes the number through the label.
 */
#include "game/ui/MovesLeftTextHolder.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

void MovesLeftTextHolder::Awake() { Find(); }

// Looks up only the references that are still empty.
void MovesLeftTextHolder::Find() {
  if (!_text) _text = GetComponent<Label>();
  if (!_cg) _cg = GetComponent<CanvasGroup>();
  if (!_rectTransform) _rectTransform = &RectTransform::Of(Owner());
}

Label* MovesLeftTextHolder::Text() const { return _text.Get(); }
RectTransform* MovesLeftTextHolder::Rectangle() const { return _rectTransform.Get(); }
CanvasGroup* MovesLeftTextHolder::OpacityGroup() const { return _cg.Get(); }

// Without a label this gives an empty string, and SetValue does nothing.
std::string MovesLeftTextHolder::Value() const { return _text ? _text->Text() : std::string(); }

void MovesLeftTextHolder::SetValue(const std::string& value) {
  if (Label* label = _text.Get()) label->SetText(value);
}

}  // namespace mf
