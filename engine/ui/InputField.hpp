#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/Selectable.hpp"

union SDL_Event;

namespace mf {

class Graphic;
class Label;

// A one-line text field. A press on it takes the keyboard focus; SDL text input then
// types into it (backspace deletes, return or escape ends the editing, Ctrl+V pastes) and
// a press anywhere else ends it. The text label shows the text with a blinking caret;
// the placeholder is drawn while the text is empty and the field is not being edited.
class InputField : public Selectable {
public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  Event<const std::string&> OnValueChanged;  // every change of the text
  Event<const std::string&> OnEndEdit;       // when the editing ends

  const std::string& Text() const { return _text; }
  // Cut to the character limit; raises OnValueChanged on a change.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  int CharacterLimit() const { return _characterLimit; }  // code points; 0 = none
  void SetCharacterLimit(int limit);
  ContentType GetContentType() const { return _contentType; }
  void SetContentType(ContentType t) { _contentType = t; }
  Label* TextComponent() const { return _label.Get(); }
  void SetTextComponent(Label* label);
  Graphic* Placeholder() const { return _placeholder.Get(); }
  void SetPlaceholder(Graphic* g);

  bool IsFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  // What typing delivers: inserted at the end, filtered by the content type and limit.
  void Insert(std::string_view utf8);
  void Backspace();
  // SDL_TEXTINPUT and editing keys; true when the event was used.
  bool HandleEvent(const SDL_Event& event);

  void OnPointerDown(const PointerEventData& e) override;

protected:
  friend class GameObject;
  // Every frame: shows the text (and the caret while editing) in the label. Must not
  // raise events.
  void Update() override;
  // When switched off while editing: the editing ends.
  void OnDisable() override;

private:
  friend class UISystem;
  void FocusChanged(bool focused);
  bool Accepts(uint32_t cp) const;
  void Refresh();

  std::string _text;
  int _characterLimit = 0;
  ContentType _contentType = ContentType::Standard;
  ObjectRef<Label> _label;
  ObjectRef<Graphic> _placeholder;
  bool _focused = false;
};

}  // namespace mf
