/*
 * Combines the pressed state of the previous frame with the first touch to give this frame's state
 * and point.
 */
#include "game/cheats/TouchReading.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

namespace {
const Canvas* CanvasAbove(const GameObject& go) {
  // Starts at the object itself, so the nearest canvas wins over one higher up.
  for (const GameObject* at = &go; at; at = at->Parent())
    if (const Canvas* canvas = at->GetComponent<Canvas>()) return canvas;
  return nullptr;
}
}  // namespace

TouchReading TouchReading::Read(bool wasPressed, const RectTransform& cursor) {
  TouchReading reading;
  reading.Pressed = wasPressed;
  // With no touch the pressed state carries over; only an Ended phase clears it.
  if (Input::TouchCount() == 0) return reading;
  const Touch& touch = Input::GetTouch(0);
  if (touch.Phase == TouchPhase::Began) reading.Pressed = true;
  if (touch.Phase == TouchPhase::Ended) reading.Pressed = false;
  const Canvas* canvas = CanvasAbove(cursor.Owner());
  reading.CanvasPoint = canvas ? canvas->ScreenToCanvas(touch.Position) : touch.Position;
  return reading;
}

}  // namespace mf
