/*
 * Places holes in a dim overlay and draws what is left around them. The element and world-box
 * helpers reduce their target to a screen rectangle, which is mapped to local space, grown by the
 * padding and stored. HitTest and Draw read the same stored holes, so a hole is a snapshot: a
 * target that moves has to be placed again after ClearHoles.
 */
#include "engine/ui/CutoutOverlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ShapeGeometry.hpp"
#include "engine/ui/UIPainter.hpp"

namespace mf {

bool CutoutOverlay::AddGrown(const UIRect& local, SpriteShape shape, float cornerRadius, float padding) {
  UIRect r{local.Min - glm::vec2(padding), local.Size + glm::vec2(2.f * padding)};
  // Written as a negated test so that NaN sizes fail too. A padding of -10 on a rectangle 20 wide
  // leaves width 0 and adds nothing.
  if (!(r.Size.x > 0.f && r.Size.y > 0.f) || !std::isfinite(r.Min.x + r.Min.y + r.Size.x + r.Size.y)) return false;
  _holes.push_back({r, shape, cornerRadius});
  return true;
}

bool CutoutOverlay::ScreenRectToLocal(const UIRect& screen, UIRect& local) {
  glm::vec2 a, b;
  if (!Rect().ScreenToLocalPoint(screen.Min, a) || !Rect().ScreenToLocalPoint(screen.Max(), b)) return false;
  // Screen y runs down and local y runs up, so the mapped corners change order vertically; min and
  // max sort them again.
  glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  local = {lo, hi - lo};
  return true;
}

bool CutoutOverlay::AddHoleAroundScreenRect(const UIRect& screen, SpriteShape shape, float cornerRadius,
                                            float padding) {
  UIRect local;
  return ScreenRectToLocal(screen, local) && AddGrown(local, shape, cornerRadius, padding);
}

bool CutoutOverlay::AddHoleAroundElement(RectTransform& target, SpriteShape shape, float cornerRadius,
                                         float padding) {
  if (!target.GetCanvas()) return false;
  return AddHoleAroundScreenRect(target.ScreenRect(), shape, cornerRadius, padding);
}

bool CutoutOverlay::AddHoleAroundWorldBox(const Camera& camera, glm::vec3 center, glm::vec3 size,
                                          SpriteShape shape, float cornerRadius, float padding) {
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (int k = 0; k < 8; ++k) {
    // The three bits of k pick the sign on each axis: k = 5 (binary 101) is the +x, -y, +z corner.
    glm::vec3 corner = center + 0.5f * size * glm::vec3(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f);
    glm::vec3 s = camera.WorldToScreenPoint(corner);
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    lo = glm::min(lo, glm::vec2(s));
    hi = glm::max(hi, glm::vec2(s));
  }
  return AddHoleAroundScreenRect({lo, hi - lo}, shape, cornerRadius, padding);
}

bool CutoutOverlay::HitTest(glm::vec2 local, const UIRect& /*rect*/) const {
  return !_cutoutEnabled || !CutoutGeometry::InsideHole(local, _holes);
}

void CutoutOverlay::Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const {
  Color color = DrawColor(groupAlpha);
  if (color.a <= 0.f || rect.Size.x <= 0.f || rect.Size.y <= 0.f) return;
  if (!_cutoutEnabled || _holes.empty()) {
    std::vector<glm::vec2> quad{rect.Min, {rect.Max().x, rect.Min.y}, rect.Max(), {rect.Min.x, rect.Max().y}};
    painter.FillConvex(quad, color);
    return;
  }
  glm::vec2 ppu = painter.PixelsPerUnit();
  float pixels = std::max(ppu.x, ppu.y);
  if (pixels <= 0.f) return;
  float largest = 0.f;
  for (const auto& h : _holes) largest = std::max(largest, 0.5f * std::max(h.Rect.Size.x, h.Rect.Size.y));
  // The largest half extent, in pixels, sets one segment count for all holes.
  int segments = ShapeGeometry::SegmentsForRadius(largest * pixels);
  static CutoutMesh mesh;  // scratch kept between frames
  // The feather is kept in pixels but Build takes local units: 1.5 pixels at 2 pixels per unit is
  // 0.75.
  CutoutGeometry::Build(rect, _holes, _featherPixels / pixels, segments, mesh);
  painter.FillTriangles(mesh.Points, mesh.Coverage, mesh.Indices, color);
}

}  // namespace mf
