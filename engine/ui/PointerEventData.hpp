#pragma once
#include <glm/glm.hpp>

#include "engine/core/ObjectRef.hpp"

namespace mf {

class GameObject;

// What a pointer event handler learns about the pointer. Positions are screen pixels,
// origin top-left (as Input reports them).
struct PointerEventData {
  glm::vec2 Position{0.f};
  glm::vec2 PressPosition{0.f};   // where the current press began
  glm::vec2 Delta{0.f};           // movement since the last frame
  ObjectRef<GameObject> Hit;      // the topmost raycast target under the pointer
  ObjectRef<GameObject> Pressed;  // the object that received the current press
  bool Dragging = false;          // moved since the press began
};

}  // namespace mf
