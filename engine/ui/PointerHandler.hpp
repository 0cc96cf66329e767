#pragma once
#include "engine/ui/PointerEventData.hpp"

namespace mf {

// Implemented next to Component by anything that reacts to the pointer (controls, the
// game's pressable pieces). Events go to the first object, from the raycast target up,
// that carries an active handler, and to every handler on that object; enter and exit
// go to every handler object the pointer comes onto or leaves.
class PointerHandler {
public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  // To the object that got the press, wherever the pointer is released.
  virtual void OnPointerUp(const PointerEventData&) {}
  // After the up, when the release is over the object that got the press.
  virtual void OnPointerClick(const PointerEventData&) {}
  // Each frame the pointer moves while pressed, to the object that got the press.
  virtual void OnDrag(const PointerEventData&) {}
  // Whether this handler's object catches touches over its own rectangle even without a
  // graphic (controls do; plain listeners do not).
  virtual bool CatchesRaycasts() const { return false; }
};

}  // namespace mf
