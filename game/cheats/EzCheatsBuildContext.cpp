/*
 * Creates cheat controls in a container and connects their callbacks. Each leaf method places one
 * control, gives it its starting state, attaches its callback if it has one and returns the same
 * context, so calls chain inside one container. The layout methods place a nested container and
 * return a new context for it that shares the detach list. The container owns the controls; the
 * pointers handed out through reference parameters do not.
 */
#include "game/cheats/EzCheatsBuildContext.hpp"

#include <memory>

namespace mf {

CheatControl& EzCheatsBuildContext::Place(CheatControlKind kind, std::string text) {
  return _container->Add(std::make_unique<CheatControl>(kind, std::move(text)));
}

EzCheatsBuildContext EzCheatsBuildContext::YLayout(const Configurator& configurator) {
  CheatControl& column = Place(CheatControlKind::Column);
  // The configurator sees the column before it has children, since those come through the returned
  // context.
  if (configurator) configurator(column);
  return {column, *_unsubscribeActions};
}

EzCheatsBuildContext EzCheatsBuildContext::XLayout(const Configurator& configurator) {
  CheatControl& row = Place(CheatControlKind::Row);
  if (configurator) configurator(row);
  return {row, *_unsubscribeActions};
}

EzCheatsBuildContext& EzCheatsBuildContext::Label(const std::string& content, std::optional<Color> color,
                                                  const Configurator& configurator) {
  CheatControl& label = Place(CheatControlKind::Label, content);
  // The tint goes first, so a configurator can still replace it.
  if (color) label.SetTint(*color);
  if (configurator) configurator(label);
  return *this;
}

EzCheatsBuildContext& EzCheatsBuildContext::Label(const std::string& content, CheatControl*& label) {
  label = &Place(CheatControlKind::Label, content);
  return *this;
}

EzCheatsBuildContext& EzCheatsBuildContext::Button(const std::string& text, std::function<void()> onClick,
                                                   std::optional<Color> color, const Configurator& configurator) {
  CheatControl& button = Place(CheatControlKind::Button, text);
  // The detach action clears the slot itself, so it also covers a callback that the configurator
  // puts there afterwards.
  Attach(button.OnClick, std::move(onClick));
  if (color) button.SetTint(*color);
  if (configurator) configurator(button);
  return *this;
}

EzCheatsBuildContext& EzCheatsBuildContext::InputField(const std::string& text,
                                                       std::function<void(const std::string&)> onChange,
                                                       const Configurator& configurator) {
  CheatControl* field = nullptr;
  InputField(text, std::move(onChange), field);
  // Runs after the other overload has set the text and attached the callback; that overload always
  // fills in the pointer.
  if (configurator) configurator(*field);
  return *this;
}

EzCheatsBuildContext& EzCheatsBuildContext::InputField(const std::string& text,
                                                       std::function<void(const std::string&)> onChange,
                                                       CheatControl*& field) {
  field = &Place(CheatControlKind::InputField);
  // An empty text is not applied, and the field keeps the one it was created with.
  if (!text.empty()) field->SetText(text);
  Attach(field->OnTextChanged, std::move(onChange));
  return *this;
}

EzCheatsBuildContext& EzCheatsBuildContext::Slider(float value, std::function<void(float)> onChange) {
  CheatControl& slider = Place(CheatControlKind::Slider);
  // EzCheatsView draws sliders over 0 to 1, so the value belongs in that range.
  slider.SetValueQuietly(value);
  Attach(slider.OnValueChanged, std::move(onChange));
  return *this;
}

EzCheatsBuildContext& EzCheatsBuildContext::Toggle(const std::string& text, bool initial,
                                                   std::function<void(bool)> onChange,
                                                   const Configurator& configurator) {
  CheatControl& toggle = Place(CheatControlKind::Toggle, text);
  toggle.SetOnQuietly(initial);
  Attach(toggle.OnToggled, std::move(onChange));
  if (configurator) configurator(toggle);
  return *this;
}

EzCheatsBuildContext& EzCheatsBuildContext::Dropdown(const std::vector<std::string>& options,
                                                     const std::string& initOption, std::function<void(int)> onChange) {
  CheatControl* dropdown = nullptr;
  return Dropdown(options, initOption, std::move(onChange), dropdown);
}

EzCheatsBuildContext& EzCheatsBuildContext::Dropdown(const std::vector<std::string>& options,
                                                     const std::string& initOption, std::function<void(int)> onChange,
                                                     CheatControl*& dropdown) {
  dropdown = &Place(CheatControlKind::Dropdown);
  // Set before the choice, because the selected index refers to this list. With no options the
  // loop starts at -1 and does not run.
  dropdown->SetOptions(options);
  // The last option of that text; none keeps the default choice.
  for (int i = static_cast<int>(options.size()) - 1; i >= 0; --i)
    if (options[static_cast<size_t>(i)] == initOption) {
      // For the options Low, High, Low and a wanted Low, the walk starts at index 2 and takes it,
      // not index 0.
      dropdown->SetSelectedQuietly(i);
      break;
    }
  Attach(dropdown->OnSelected, std::move(onChange));
  return *this;
}

}  // namespace mf
