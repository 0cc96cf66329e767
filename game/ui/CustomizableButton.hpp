#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace mf {

// A small source of a button's pointer events, for the press feedback to listen to. Raises
// them only while enabled.
class CustomizableButton : public Component, public PointerHandler {
public:
  Event<> PointerDownEvent;
  Event<> PointerUpEvent;
  Event<> PointerExitEvent;

  void OnPointerDown(const PointerEventData&) override {
    if (Enabled()) PointerDownEvent.Raise();
  }
  void OnPointerUp(const PointerEventData&) override {
    if (Enabled()) PointerUpEvent.Raise();
  }
  void OnPointerExit(const PointerEventData&) override {
    if (Enabled()) PointerExitEvent.Raise();
  }
};

}  // namespace mf
