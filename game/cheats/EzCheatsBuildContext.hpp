#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UITypes.hpp"
#include "game/cheats/CheatControl.hpp"

namespace mf {

// Builds controls into one container of the cheats panel. Every listener it attaches leaves
// an action in the panel's shared list that detaches it again, so nothing built here calls
// back once the panel is gone. Initial values are set before the listener is attached and
// raise no callback; an absent callback is skipped.
class EzCheatsBuildContext {
public:
  using Configurator = std::function<void(CheatControl&)>;
  using UnsubscribeList = std::vector<std::function<void()>>;

  EzCheatsBuildContext(CheatControl& container, UnsubscribeList& unsubscribeActions)
      : _container(&container), _unsubscribeActions(&unsubscribeActions) {}

  CheatControl& Container() const { return *_container; }

  // A column or a row under the container; the returned context builds into it.
  EzCheatsBuildContext YLayout(const Configurator& configurator = {});
  EzCheatsBuildContext XLayout(const Configurator& configurator = {});

  EzCheatsBuildContext& Label(const std::string& content, std::optional<Color> color = std::nullopt,
                              const Configurator& configurator = {});
  EzCheatsBuildContext& Label(const std::string& content, CheatControl*& label);
  EzCheatsBuildContext& Button(const std::string& text, std::function<void()> onClick,
                               std::optional<Color> color = std::nullopt, const Configurator& configurator = {});
  EzCheatsBuildContext& InputField(const std::string& text, std::function<void(const std::string&)> onChange,
                                   const Configurator& configurator = {});
  EzCheatsBuildContext& InputField(const std::string& text, std::function<void(const std::string&)> onChange,
                                   CheatControl*& field);
  EzCheatsBuildContext& Slider(float value, std::function<void(float)> onChange);
  EzCheatsBuildContext& Toggle(const std::string& text, bool initial, std::function<void(bool)> onChange,
                               const Configurator& configurator = {});
  EzCheatsBuildContext& Dropdown(const std::vector<std::string>& options, const std::string& initOption,
                                 std::function<void(int)> onChange);
  EzCheatsBuildContext& Dropdown(const std::vector<std::string>& options, const std::string& initOption,
                                 std::function<void(int)> onChange, CheatControl*& dropdown);

private:
  CheatControl& Place(CheatControlKind kind, std::string text = {});
  // Attaches `callback` to `slot` and keeps the action that clears it again.
  template <class Fn>
  void Attach(Fn& slot, Fn callback) {
    slot = std::move(callback);
    _unsubscribeActions->push_back([&slot] { slot = nullptr; });
  }

  CheatControl* _container;
  UnsubscribeList* _unsubscribeActions;
};

}  // namespace mf
