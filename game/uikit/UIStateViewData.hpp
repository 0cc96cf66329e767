#pragma once
#include <string>
#include <vector>

#include "engine/core/ObjectRef.hpp"
#include "game/uikit/UIState.hpp"

namespace mf {

class UIElement;

// One entry of the UI manager's view list: which elements a state shows, in show order.
// Empty or destroyed slots in `activeElements` are skipped everywhere.
struct UIStateViewData {
  std::string title;  // a label for the designers; reset to the state's name on validation
  UIState uIState = UIState::Start;
  std::vector<ObjectRef<UIElement>> activeElements;
};

}  // namespace mf
