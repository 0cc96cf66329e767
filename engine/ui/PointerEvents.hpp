#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace mf {

// Turns the pointer events of its element into Events for anyone to subscribe to. Events
// are raised only while the component is enabled.
class PointerEvents : public Component, public PointerHandler {
public:
  Event<const PointerEventData&> PointerEnter;
  Event<const PointerEventData&> PointerExit;
  Event<const PointerEventData&> PointerDown;
  Event<const PointerEventData&> PointerUp;
  Event<const PointerEventData&> PointerClick;
  Event<const PointerEventData&> Drag;

  void OnPointerEnter(const PointerEventData& e) override { PointerEnter.Raise(e); }
  void OnPointerExit(const PointerEventData& e) override { PointerExit.Raise(e); }
  void OnPointerDown(const PointerEventData& e) override { PointerDown.Raise(e); }
  void OnPointerUp(const PointerEventData& e) override { PointerUp.Raise(e); }
  void OnPointerClick(const PointerEventData& e) override { PointerClick.Raise(e); }
  void OnDrag(const PointerEventData& e) override { Drag.Raise(e); }
};

}  // namespace mf
