/*
 * Integer arithmetic on half-open pixel rectangles, where inverted bounds count as empty just as
 * zero size does.
 */
#pragma once
#include <algorithm>

namespace mf {

// Pixels of a framebuffer, bottom-left origin, [X0, X1) x [Y0, Y1).
struct PixelRect {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(X1 - X0) * (Y1 - Y0); }
  bool Meets(const PixelRect& o) const { return !Empty() && !o.Empty() && X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
  bool Contains(const PixelRect& o) const { return o.X0 >= X0 && o.Y0 >= Y0 && o.X1 <= X1 && o.Y1 <= Y1; }
  // Rectangles that do not overlap give inverted bounds: x ranges [0, 4) and [6, 9) become [6, 4),
  // which Empty reports.
  PixelRect Intersect(const PixelRect& o) const {
    return {std::max(X0, o.X0), std::max(Y0, o.Y0), std::min(X1, o.X1), std::min(Y1, o.Y1)};
  }
  PixelRect Union(const PixelRect& o) const {
    // Skipping an empty side keeps its bounds from stretching the result.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(X0, o.X0), std::min(Y0, o.Y0), std::max(X1, o.X1), std::max(Y1, o.Y1)};
  }
  PixelRect Grown(int by) const { return Empty() ? *this : PixelRect{X0 - by, Y0 - by, X1 + by, Y1 + by}; }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace mf
