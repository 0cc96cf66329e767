/*
 * Holds the state of a cheats control and passes input to its listener. Input methods store the
 * new state before calling, so a listener reading the control sees the new value.
 */
#include "game/cheats/CheatControl.hpp"

namespace mf {

void CheatControl::SetOptions(std::vector<std::string> options) {
  // The choice is kept by index, not by text: with index 3 chosen, a new list of two falls back to
  // 0, and an empty one to -1.
  _options = std::move(options);
  // A fresh dropdown shows its first option, as one left at its default would.
  if (_selected < 0 || _selected >= static_cast<int>(_options.size())) _selected = _options.empty() ? -1 : 0;
}

void CheatControl::SetSelectedQuietly(int index) {
  if (index >= 0 && index < static_cast<int>(_options.size())) _selected = index;
}

void CheatControl::Press() {
  if (OnClick) OnClick();
}

void CheatControl::SetOn(bool on) {
  _on = on;
  if (OnToggled) OnToggled(on);
}

void CheatControl::SetValue(float value) {
  _value = value;
  if (OnValueChanged) OnValueChanged(value);
}

void CheatControl::Type(std::string text) {
  _text = std::move(text);
  if (OnTextChanged) OnTextChanged(_text);
}

// Choosing the current option again still calls the listener.
void CheatControl::Select(int index) {
  if (index < 0 || index >= static_cast<int>(_options.size())) return;
  _selected = index;
  if (OnSelected) OnSelected(index);
}

CheatControl& CheatControl::Add(std::unique_ptr<CheatControl> child) {
  _children.push_back(std::move(child));
  return *_children.back();
}

// Depth first, in order of adding. Rows and columns do not match themselves, but their children
// are searched.
CheatControl* CheatControl::Find(std::string_view label, std::optional<CheatControlKind> kind) {
  if (_text == label && (!kind || *kind == _kind) && _kind != CheatControlKind::Row &&
      _kind != CheatControlKind::Column)
    return this;
  for (auto& child : _children)
    if (CheatControl* found = child->Find(label, kind)) return found;
  return nullptr;
}

CheatControl* CheatControl::FindKind(CheatControlKind kind) {
  if (_kind == kind) return this;
  for (auto& child : _children)
    if (CheatControl* found = child->FindKind(kind)) return found;
  return nullptr;
}

}  // namespace mf
