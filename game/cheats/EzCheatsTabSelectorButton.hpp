#pragma once
#include <string>

#include "engine/core/Event.hpp"
#include "engine/ui/UITypes.hpp"

namespace mf {

// The button over the pages that brings its page into view; coloured while its page shows.
class EzCheatsTabSelectorButton {
public:
  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  bool Active() const { return _active; }
  void SetActive(bool active) { _active = active; }
  Color Background() const { return _active ? _activeColor : _inactiveColor; }
  // What a press does; the panel attaches the switch to its page.
  void Press() { OnClick.Raise(); }
  Event<> OnClick;

private:
  std::string _text;
  bool _active = false;
  Color _activeColor{0.26f, 0.59f, 0.98f, 1.f};
  Color _inactiveColor{0.20f, 0.25f, 0.29f, 1.f};
};

}  // namespace mf
