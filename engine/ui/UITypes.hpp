#pragma once
#include <glm/glm.hpp>

namespace mf {

// Colours are straight (not premultiplied) RGBA in [0, 1].
using Color = glm::vec4;
inline constexpr Color ColorWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr Color ColorBlack{0.f, 0.f, 0.f, 1.f};
inline constexpr Color ColorClear{0.f, 0.f, 0.f, 0.f};

// An axis-aligned rectangle: Min is the lower-left corner in y-up spaces (canvas, local)
// and the upper-left corner in screen space (y down).
struct UIRect {
  glm::vec2 Min{0.f};
  glm::vec2 Size{0.f};

  glm::vec2 Max() const { return Min + Size; }
  glm::vec2 Center() const { return Min + Size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= Min.x && p.y >= Min.y && p.x <= Min.x + Size.x && p.y <= Min.y + Size.y;
  }
  bool operator==(const UIRect&) const = default;
};

// Nine alignment points, row by row from the top; shared by labels and layout groups.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 = left, 0.5 = centre, 1 = right.
inline float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 = top, 0.5 = middle, 1 = bottom (measured downwards, as layouts fill from the top).
inline float VerticalFractionFromTop(TextAnchor a) {
  int row = static_cast<int>(a) / 3;
  return static_cast<float>(row) * 0.5f;
}

// Inner margins of a layout group, in canvas units.
struct Padding {
  float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

}  // namespace mf
