#pragma once
#include "engine/core/Component.hpp"

namespace mf {

// Base of every screen element the UI manager shows and hides. Screens never show or
// hide each other; they react to the manager calling these.
class UIElement : public Component {
public:
  // Activates the element's object: it becomes visible and receives updates.
  virtual void Show();
  // Deactivates the element's object.
  virtual void Hide();
  // Hook run by animated elements after they have been shown; nothing in the base.
  virtual void OnShow() {}
  // Hook run by animated elements after they have been hidden; nothing in the base.
  virtual void OnHide() {}
};

}  // namespace mf
