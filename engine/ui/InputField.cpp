/*
 * Edits a single string at its end and mirrors it into a label and a placeholder. Typed and pasted
 * text passes through Insert, which filters it, while SetText only cuts it to the limit. Focus is
 * requested from UISystem, and the field's own flag changes only in FocusChanged, which also
 * reports the end of editing. Refresh rebuilds the visuals from the text and that flag.
 */
#include "engine/ui/InputField.hpp"

#include <SDL.h>

#include "engine/ui/Label.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/Utf8.hpp"

namespace mf {

namespace {
// Steps by whole code points, so the cut never lands inside a multi-byte character of valid UTF-8.
// A limit of 0 returns the text unchanged.
std::string CutToLimit(std::string text, int limit) {
  if (limit <= 0) return text;
  size_t i = 0;
  for (int n = 0; n < limit && i < text.size(); ++n) utf8::Next(text, i);
  text.resize(i);
  return text;
}
}  // namespace

void InputField::SetText(std::string text) {
  std::string before = _text;
  SetTextWithoutNotify(std::move(text));
  // Compared after the cut: with limit 3 and "abc" stored, setting "abcd" leaves "abc" and raises
  // nothing.
  if (_text != before) OnValueChanged.Raise(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
  _text = CutToLimit(std::move(text), _characterLimit);
  Refresh();
}

void InputField::SetCharacterLimit(int limit) {
  _characterLimit = std::max(limit, 0);
  // Goes through SetText so that text shortened by the new limit is also reported to listeners.
  SetText(_text);
}

void InputField::SetTextComponent(Label* label) {
  _label = label;
  Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
  _placeholder = g;
  Refresh();
}

bool InputField::IsFocused() const { return _focused; }

void InputField::ActivateInputField() {
  if (IsInteractable()) UISystem::Get().SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (_focused) UISystem::Get().SetFocus(nullptr);
}

void InputField::FocusChanged(bool focused) {
  // A repeated notice stops here, so OnEndEdit is raised once per editing session.
  if (_focused == focused) return;
  _focused = focused;
  // Brings up an on-screen keyboard where there is one. Text input is never stopped here:
  // SDL enables it by default and the cheats panel's ImGui fields rely on it too.
  if (focused && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
  Refresh();
  if (!focused) OnEndEdit.Raise(_text);
}

bool InputField::Accepts(uint32_t cp) const {
  if (cp < 0x20 || cp == 0x7F) return false;
  // Typing goes to the end, so a minus can only lead while the text is still empty.
  bool first = _text.empty();
  switch (_contentType) {
    case ContentType::Standard: return true;
    case ContentType::IntegerNumber: return (cp >= '0' && cp <= '9') || (cp == '-' && first);
    case ContentType::DecimalNumber:
      return (cp >= '0' && cp <= '9') || (cp == '-' && first) || (cp == '.' && _text.find('.') == std::string::npos);
  }
  return false;
}

void InputField::Insert(std::string_view typed) {
  std::string before = _text;
  size_t count = utf8::Length(_text);
  for (size_t i = 0; i < typed.size();) {
    uint32_t cp = utf8::Next(typed, i);
    if (_characterLimit > 0 && count >= static_cast<size_t>(_characterLimit)) break;
    // Rejected characters take no room: with limit 4 and integer content "12", inserting "a345"
    // skips the a and ends at "1234". Listeners hear of the whole insertion once.
    if (!Accepts(cp)) continue;
    utf8::Append(_text, cp);
    ++count;
  }
  if (_text != before) {
    Refresh();
    OnValueChanged.Raise(_text);
  }
}

void InputField::Backspace() {
  if (_text.empty()) return;
  _text.resize(utf8::LastStart(_text));
  Refresh();
  OnValueChanged.Raise(_text);
}

bool InputField::HandleEvent(const SDL_Event& e) {
  if (!_focused) return false;
  if (e.type == SDL_TEXTINPUT) {
    Insert(e.text.text);
    return true;
  }
  if (e.type != SDL_KEYDOWN) return false;
  switch (e.key.keysym.sym) {
    case SDLK_BACKSPACE: Backspace(); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE: DeactivateInputField(); return true;
    case SDLK_v:
      if ((e.key.keysym.mod & KMOD_CTRL) && SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        if (char* clip = SDL_GetClipboardText()) {
          Insert(clip);
          SDL_free(clip);
        }
        return true;
      }
      // A plain v is left unused here; its letter arrives separately as SDL_TEXTINPUT.
      return false;
    default: return false;
  }
}

void InputField::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  ActivateInputField();
}

void InputField::Update() {
  Selectable::Update();
  Refresh();
}

void InputField::OnDisable() {
  // Focus is given up before the base class handles the disabling.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Refresh() {
  if (Label* label = _label.Get()) {
    // A steady caret: a blinking one would shift centred text back and forth.
    label->SetText(_focused ? _text + "|" : _text);
  }
  // Sets the placeholder's enabled state on every refresh, so a value set elsewhere lasts only
  // until the next one.
  if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty() && !_focused);
}

}  // namespace mf
