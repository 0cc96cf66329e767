/*
 * Supplies a graphic's rectangle and its final colour, multiplying own colour, tint and group
 * alpha before clamping every channel to 0 to 1.
 */
#include "engine/ui/Graphic.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

// NaN or infinite input becomes fully opaque.
void Graphic::SetOpacity(float opacity) { _color.a = std::isfinite(opacity) ? std::clamp(opacity, 0.f, 1.f) : 1.f; }

RectTransform& Graphic::Rect() { return RectTransform::Of(Owner()); }

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = _color * _tint;
  c.a *= groupAlpha;
  return glm::clamp(c, Color(0.f), Color(1.f));
}

}  // namespace mf
