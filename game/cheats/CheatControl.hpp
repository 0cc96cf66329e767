#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UITypes.hpp"

namespace mf {

enum class CheatControlKind { Column, Row, Label, Button, InputField, Slider, Toggle, Dropdown };

// One control of the cheats panel, kept as data: the panel draws it with Dear ImGui when
// there is a window, and tests and headless runs press it by its label without one.
// Pressing, toggling or choosing goes through the same calls either way, so both reach the
// listener the same.
class CheatControl {
public:
  explicit CheatControl(CheatControlKind kind, std::string text = {}) : _kind(kind), _text(std::move(text)) {}
  CheatControl(const CheatControl&) = delete;
  CheatControl& operator=(const CheatControl&) = delete;

  CheatControlKind Kind() const { return _kind; }
  // The label of a label, button or toggle; the content of an input field.
  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  const std::optional<Color>& Tint() const { return _tint; }
  void SetTint(Color color) { _tint = color; }
  bool Shown() const { return _shown; }
  void SetShown(bool shown) { _shown = shown; }

  // [SECTION] State, set without any callback (building, refreshing)
  bool On() const { return _on; }
  void SetOnQuietly(bool on) { _on = on; }
  float Value() const { return _value; }
  void SetValueQuietly(float value) { _value = value; }
  const std::vector<std::string>& Options() const { return _options; }
  void SetOptions(std::vector<std::string> options);
  // -1 when nothing is chosen (no options).
  int Selected() const { return _selected; }
  void SetSelectedQuietly(int index);

  // [SECTION] What a player does, each calling the attached listener when there is one
  void Press();
  void SetOn(bool on);
  void Toggle() { SetOn(!_on); }
  void SetValue(float value);
  void Type(std::string text);
  // An index outside the options is ignored.
  void Select(int index);

  // [SECTION] Listeners; the build context attaches them and keeps the detaching actions
  std::function<void()> OnClick;
  std::function<void(bool)> OnToggled;
  std::function<void(float)> OnValueChanged;
  std::function<void(const std::string&)> OnTextChanged;
  std::function<void(int)> OnSelected;

  // [SECTION] Children of a row or a column
  CheatControl& Add(std::unique_ptr<CheatControl> child);
  const std::vector<std::unique_ptr<CheatControl>>& Children() const { return _children; }
  // The first control below (or this one) whose text is `label` and, when given, of `kind`.
  CheatControl* Find(std::string_view label, std::optional<CheatControlKind> kind = std::nullopt);
  // The first control of `kind` below (or this one).
  CheatControl* FindKind(CheatControlKind kind);

private:
  CheatControlKind _kind;
  std::string _text;
  std::optional<Color> _tint;
  bool _shown = true;
  bool _on = false;
  float _value = 0.f;
  std::vector<std::string> _options;
  int _selected = -1;
  std::vector<std::unique_ptr<CheatControl>> _children;
};

}  // namespace mf
