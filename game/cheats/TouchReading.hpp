#pragma once
#include <glm/glm.hpp>

namespace mf {

class RectTransform;

// What the touch markers read of the first touch each frame.
struct TouchReading {
  bool Pressed = false;
  glm::vec2 CanvasPoint{0.f};  // canvas units from the lower-left corner; (0, 0) without a touch

  // A touch that began presses, one that ended releases; other phases (a cancelled touch
  // too) keep `wasPressed`. The point is the touch's position on the cursor's canvas.
  static TouchReading Read(bool wasPressed, const RectTransform& cursor);
};

}  // namespace mf
