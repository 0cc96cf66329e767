/*
 * Draws a sprite or plain shape as a polygon outline, optionally cut down to a fraction of itself.
 * Draw and HitTest both go through DrawnRect, so a circle's touch area follows the same
 * aspect-fitted rectangle that is painted. Draw builds the full outline first, then paints it
 * whole, as a fan around the centre, or clipped by a straight edge.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ShapeGeometry.hpp"
#include "engine/ui/UIPainter.hpp"

namespace mf {

// NaN and infinities become 1, so a bad ratio such as 0/0 shows the whole image.
void Image::SetFillAmount(float amount) { _fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 1.f; }

void Image::SetNativeSize() {
  glm::vec2 px = _sprite.PixelSize();
  if (px.x > 0.f && px.y > 0.f) Rect().SetSize(px);
}

// The smaller of the two ratios fits both sides: a 200x100 sprite in a 100x100 rectangle gives k =
// 0.5, so 100x50, centred.
UIRect Image::DrawnRect(const UIRect& rect) const {
  glm::vec2 px = _sprite.PixelSize();
  if (!_preserveAspect || px.x <= 0.f || px.y <= 0.f || rect.Size.x <= 0.f || rect.Size.y <= 0.f) return rect;
  float k = std::min(rect.Size.x / px.x, rect.Size.y / px.y);
  glm::vec2 size = px * k;
  return UIRect{rect.Center() - size * 0.5f, size};
}

bool Image::HitTest(glm::vec2 local, const UIRect& rect) const {
  if (_sprite.Shape != SpriteShape::Circle) return true;
  UIRect r = DrawnRect(rect);
  glm::vec2 half = r.Size * 0.5f;
  if (half.x <= 0.f || half.y <= 0.f) return false;
  // Dividing by the half size turns the ellipse into a unit circle, so one length test also covers
  // non-square rectangles.
  glm::vec2 d = (local - r.Center()) / half;
  return glm::dot(d, d) <= 1.f;
}

void Image::Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const {
  Color color = DrawColor(groupAlpha);
  if (_sprite.Missing) color = Color(1.f, 0.f, 1.f, color.a);
  if (color.a <= 0.f) return;
  UIRect r = DrawnRect(rect);
  if (r.Size.x <= 0.f || r.Size.y <= 0.f) return;

  glm::vec2 ppu = painter.PixelsPerUnit();
  float radius = _sprite.Shape == SpriteShape::Circle ? 0.5f * std::max(r.Size.x, r.Size.y) : _sprite.CornerRadius;
  int segments = ShapeGeometry::SegmentsForRadius(radius * std::max(ppu.x, ppu.y));
  // Scratch outlines kept between frames: drawing allocates nothing once they have grown.
  static std::vector<glm::vec2> outline, clipped;
  ShapeGeometry::Outline(_sprite.Shape, r, _sprite.CornerRadius, segments, outline);

  // The fill keeps the whole drawn rectangle even when the outline is cut, so a partial fill crops
  // the texture instead of squeezing it.
  TextureFill fill{_sprite.Texture.get(), _sprite.Uv, r};
  const TextureFill* textured = _sprite.Texture && !_sprite.Missing ? &fill : nullptr;

  if (_type == ImageType::Simple || _fillAmount >= 1.f) {
    painter.FillConvex(outline, color, textured);
    return;
  }
  if (_fillAmount <= 0.f) return;
  if (_method == FillMethod::Radial360) {
    static constexpr float originAngle[4] = {-90.f, 0.f, 90.f, 180.f};
    float start = originAngle[std::clamp(_fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y up, hence the negative sweep for clockwise.
    float sweep = 360.f * _fillAmount * (_fillClockwise ? -1.f : 1.f);
    auto boundary = ShapeGeometry::RadialCut(outline, r.Center(), start, sweep);
    if (boundary.size() >= 2) painter.FillFan(r.Center(), boundary, color, textured);
    return;
  }
  bool horizontal = _method == FillMethod::Horizontal;
  int axis = horizontal ? 0 : 1;
  float lo = r.Min[axis], hi = r.Max()[axis], span = r.Size[axis] * _fillAmount;
  glm::vec2 normal(0.f);
  float offset = 0.f;
  if (_fillOrigin == 0) {  // from the left or the bottom
    normal[axis] = 1.f;
    offset = lo + span;
  } else {
    normal[axis] = -1.f;
    // Both sides are negated to keep the far end: from 10 to 110 at 0.25, the offset is -85 and x
    // >= 85 remains.
    offset = -(hi - span);
  }
  ShapeGeometry::ClipHalfPlane(outline, normal, offset, clipped);
  if (!clipped.empty()) painter.FillConvex(clipped, color, textured);
}

}  // namespace mf
