/*
 * Builds a triangle mesh that covers a rectangle except for its holes, with a coverage value per
 * point for soft edges. Build first merges overlapping holes, then Cell cuts the area recursively
 * until a piece holds one hole or none. Fan fills a plain piece, while Ring fills the space around
 * a hole and Fringe adds the soft strip inside its outline. InsideHole tests points against the
 * same merged list.
 */
#include "engine/ui/CutoutGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/ShapeGeometry.hpp"

namespace mf {

namespace {

bool HasArea(const UIRect& r) { return r.Size.x > 0.f && r.Size.y > 0.f; }

// The comparisons are strict, so rectangles that merely share an edge do not overlap and stay
// separate holes.
bool Overlap(const UIRect& a, const UIRect& b) {
  return a.Min.x < b.Max().x && b.Min.x < a.Max().x && a.Min.y < b.Max().y && b.Min.y < a.Max().y;
}

UIRect Union(const UIRect& a, const UIRect& b) {
  glm::vec2 lo = glm::min(a.Min, b.Min), hi = glm::max(a.Max(), b.Max());
  return {lo, hi - lo};
}

// The corner radius a hole really has (a circle's is half its shorter side).
float EffectiveRadius(const CutoutHole& h) {
  float half = 0.5f * std::min(h.Rect.Size.x, h.Rect.Size.y);
  switch (h.Shape) {
    case SpriteShape::Circle: return half;
    case SpriteShape::RoundedRectangle: return std::clamp(h.CornerRadius, 0.f, half);
    default: return 0.f;
  }
}

bool InsideShape(glm::vec2 p, const CutoutHole& h) {
  if (!h.Rect.Contains(p)) return false;
  if (h.Shape == SpriteShape::Circle) {
    // Dividing by the half size turns the ellipse that fills the rectangle into a unit circle, so
    // an oblong hole works too.
    glm::vec2 d = (p - h.Rect.Center()) / (h.Rect.Size * 0.5f);
    return glm::dot(d, d) <= 1.f;
  }
  float r = EffectiveRadius(h);
  if (r <= 0.f) return true;
  // Distance from the inner rectangle whose corners are the arcs' centres.
  glm::vec2 half = h.Rect.Size * 0.5f - glm::vec2(r);
  glm::vec2 q = glm::max(glm::abs(p - h.Rect.Center()) - half, glm::vec2(0.f));
  return glm::dot(q, q) <= r * r;
}

// Place of a point on the rectangle's border, counter-clockwise from the lower-left corner:
// [0, 1) bottom, [1, 2) right, [2, 3) top, [3, 4) left.
float PerimeterParam(const UIRect& r, glm::vec2 p) {
  glm::vec2 lo = r.Min, hi = r.Max();
  float eps = 1e-4f * std::max(r.Size.x, r.Size.y);
  auto frac = [](float v, float a, float b) { return b > a ? std::clamp((v - a) / (b - a), 0.f, 1.f) : 0.f; };
  // Each side leaves its far corner to the next one, so a corner gets a single value: the
  // lower-right one is 1, not the end of the bottom. On a 10 by 10 rectangle at the origin, (5,
  // 10) gives 2.5, as the top runs from right to left.
  if (std::abs(p.y - lo.y) <= eps && p.x < hi.x - eps) return frac(p.x, lo.x, hi.x);
  if (std::abs(p.x - hi.x) <= eps && p.y < hi.y - eps) return 1.f + frac(p.y, lo.y, hi.y);
  if (std::abs(p.y - hi.y) <= eps && p.x > lo.x + eps) return 2.f + frac(hi.x - p.x + lo.x, lo.x, hi.x);
  return 3.f + frac(hi.y - p.y + lo.y, lo.y, hi.y);
}

glm::vec2 Corner(const UIRect& r, int k) {
  glm::vec2 lo = r.Min, hi = r.Max();
  switch (k) {
    case 0: return lo;
    case 1: return {hi.x, lo.y};
    case 2: return hi;
    default: return {lo.x, hi.y};
  }
}

// Where the ray from `c` (inside) through `p` leaves the rectangle.
glm::vec2 ExitPoint(const UIRect& r, glm::vec2 c, glm::vec2 p) {
  glm::vec2 d = p - c;
  float t = 1e30f;
  glm::vec2 lo = r.Min, hi = r.Max();
  if (d.x > 0.f) t = std::min(t, (hi.x - c.x) / d.x);
  if (d.x < 0.f) t = std::min(t, (lo.x - c.x) / d.x);
  if (d.y > 0.f) t = std::min(t, (hi.y - c.y) / d.y);
  if (d.y < 0.f) t = std::min(t, (lo.y - c.y) / d.y);
  // With p equal to c there is no direction and t was never lowered, so the point itself is
  // returned.
  if (t > 1e29f) return p;
  return glm::clamp(c + d * t, lo, hi);
}

// Appends triangles to the mesh it is given. The vectors it holds are scratch space reused from
// one hole to the next.
class Builder {
public:
  Builder(float feather, int segments, CutoutMesh& out) : _feather(feather), _segments(segments), _out(out) {}

  void Cell(const UIRect& cell, std::vector<CutoutHole> holes) {
    if (!HasArea(cell)) return;
    if (holes.empty()) {
      std::vector<glm::vec2> quad{Corner(cell, 0), Corner(cell, 1), Corner(cell, 2), Corner(cell, 3)};
      Fan(quad);
      return;
    }
    if (holes.size() == 1) {
      Ring(cell, holes.front());
      return;
    }
    for (int axis = 0; axis < 2; ++axis) {
      std::sort(holes.begin(), holes.end(),
                [axis](const CutoutHole& a, const CutoutHole& b) { return a.Rect.Min[axis] < b.Rect.Min[axis]; });
      // The order is by lower edge, but an early long hole can extend past later ones, so the
      // furthest upper edge so far decides whether there is a gap.
      float reach = holes.front().Rect.Max()[axis];
      for (size_t k = 1; k < holes.size(); ++k) {
        if (reach <= holes[k].Rect.Min[axis]) {
          // The cut runs through the middle of the gap: holes spanning 0 to 2 and 4 to 6 are
          // parted at 3. Each side receives at least one hole, so the recursion ends.
          float cut = std::clamp(0.5f * (reach + holes[k].Rect.Min[axis]), cell.Min[axis], cell.Max()[axis]);
          UIRect low = cell, high = cell;
          low.Size[axis] = cut - cell.Min[axis];
          high.Min[axis] = cut;
          high.Size[axis] = cell.Max()[axis] - cut;
          Cell(low, {holes.begin(), holes.begin() + static_cast<long>(k)});
          Cell(high, {holes.begin() + static_cast<long>(k), holes.end()});
          return;
        }
        reach = std::max(reach, holes[k].Rect.Max()[axis]);
      }
    }
    // Holes in a pinwheel: no straight cut parts them, so one box stands for them all.
    CutoutHole all = holes.front();
    // Keeping the smallest radius stops the box's rounded corners from cutting into a hole it
    // stands for.
    for (const auto& h : holes) all = {Union(all.Rect, h.Rect), SpriteShape::RoundedRectangle,
                                       std::min(EffectiveRadius(all), EffectiveRadius(h))};
    Ring(cell, all);
  }

private:
  void Ring(const UIRect& cell, const CutoutHole& hole) {
    ShapeGeometry::Outline(hole.Shape, hole.Rect, hole.CornerRadius, _segments, _outline);
    glm::vec2 lo = cell.Min, hi = cell.Max();
    // The hole may stick out of the cell, so it is clipped by the right, left, top and bottom
    // sides in turn. The two buffers swap roles each time, and the result ends up in _outline.
    ShapeGeometry::ClipHalfPlane(_outline, {1.f, 0.f}, hi.x, _clip);
    ShapeGeometry::ClipHalfPlane(_clip, {-1.f, 0.f}, -lo.x, _outline);
    ShapeGeometry::ClipHalfPlane(_outline, {0.f, 1.f}, hi.y, _clip);
    ShapeGeometry::ClipHalfPlane(_clip, {0.f, -1.f}, -lo.y, _outline);
    const std::vector<glm::vec2>& poly = _outline;
    // What is left of the hole is negligible, so the cell is filled whole. For a 100 by 100 cell
    // the limit is an area of 0.01.
    if (poly.size() < 3 || ShapeGeometry::SignedArea(poly) <= 1e-6f * cell.Size.x * cell.Size.y) {
      Cell(cell, {});
      return;
    }
    // The average of the corners lies inside the convex outline, so rays from it through the
    // corners leave in the same counter-clockwise order.
    glm::vec2 c(0.f);
    for (auto p : poly) c += p;
    c /= static_cast<float>(poly.size());

    size_t n = poly.size();
    _exits.resize(n);
    _params.resize(n);
    for (size_t i = 0; i < n; ++i) {
      _exits[i] = ExitPoint(cell, c, poly[i]);
      _params[i] = PerimeterParam(cell, _exits[i]);
    }
    // One convex slice per edge of the hole: out along one ray, round the border, back in.
    std::vector<glm::vec2> slice;
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      // Adding 4 before the remainder handles slices that pass the lower-left corner: from 3.5 to
      // 0.5 the span is 1, not -3.
      float span = std::fmod(_params[j] - _params[i] + 4.f, 4.f);
      slice.assign({poly[i], _exits[i]});
      float corners[4];
      int count = 0;
      for (int k = 0; k < 4; ++k) {
        float d = std::fmod(static_cast<float>(k) - _params[i] + 4.f, 4.f);
        // Cell corners strictly between both exits belong to this slice. The margin skips a corner
        // that coincides with an exit, which is added anyway.
        if (!(d > 1e-5f && d < span - 1e-5f)) continue;
        int at = count++;  // kept in order of distance along the border
        for (; at > 0 && corners[at - 1] > d; --at) corners[at] = corners[at - 1];
        corners[at] = d;
      }
      for (int m = 0; m < count; ++m) {
        // Turns the distance back into a corner number. Starting at 3.5, a distance of 0.5 gives
        // 4, which wraps to corner 0; the last remainder also catches a value just under 4 that
        // rounds up.
        int k = static_cast<int>(std::lround(std::fmod(corners[m] + _params[i], 4.f))) % 4;
        slice.push_back(Corner(cell, k));
      }
      slice.push_back(_exits[j]);
      slice.push_back(poly[j]);
      Fan(slice);
    }
    if (_feather > 0.f) Fringe(cell, hole, poly);
  }

  // The soft inner edge: a strip from full cover on the outline to none just inside it.
  // Edges lying on the cell's border get none (the hole goes on past it).
  void Fringe(const UIRect& cell, const CutoutHole& hole, const std::vector<glm::vec2>& poly) {
    // The cap keeps strips from opposite sides apart in a small hole: a feather of 8 in a 20 by 12
    // hole shrinks to 3.
    float width = std::min(_feather, 0.25f * std::min(hole.Rect.Size.x, hole.Rect.Size.y));
    if (width <= 0.f) return;
    size_t n = poly.size();
    auto normal = [&](size_t i) {
      // For a counter-clockwise outline this normal points out of the hole, which is why the
      // strip's inner points are found by subtracting.
      glm::vec2 e = poly[(i + 1) % n] - poly[i];
      float len = glm::length(e);
      return len > 0.f ? glm::vec2(e.y, -e.x) / len : glm::vec2(0.f);
    };
    float eps = 1e-4f * std::max(cell.Size.x, cell.Size.y);
    auto onBorder = [&](glm::vec2 p) {
      return std::abs(p.x - cell.Min.x) <= eps || std::abs(p.x - cell.Max().x) <= eps ||
             std::abs(p.y - cell.Min.y) <= eps || std::abs(p.y - cell.Max().y) <= eps;
    };
    uint32_t base = static_cast<uint32_t>(_out.Points.size());
    for (size_t i = 0; i < n; ++i) {
      glm::vec2 n0 = normal((i + n - 1) % n), n1 = normal(i);
      glm::vec2 m = n0 + n1;
      float ml = glm::length(m);
      m = ml > 1e-6f ? m / ml : n1;
      // Moving a corner further than the width keeps the strip equally wide along both edges: at a
      // right angle the dot product is about 0.707, giving 1.41 widths. The floor of 0.25 limits
      // sharp corners to 4 widths.
      float miter = width / std::max(glm::dot(m, n1), 0.25f);
      _out.Points.push_back(poly[i]);
      _out.Coverage.push_back(1.f);
      _out.Points.push_back(poly[i] - m * miter);
      _out.Coverage.push_back(0.f);
    }
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      if (onBorder(poly[i]) && onBorder(poly[j])) continue;
      // Each outline point added two points, the covered one first, then the transparent one.
      // Points are added even for skipped edges, so this numbering holds.
      uint32_t a = base + 2 * static_cast<uint32_t>(i), b = base + 2 * static_cast<uint32_t>(j);
      _out.Indices.insert(_out.Indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  }

  void Fan(const std::vector<glm::vec2>& poly) {
    uint32_t base = static_cast<uint32_t>(_out.Points.size());
    for (auto p : poly) {
      _out.Points.push_back(p);
      _out.Coverage.push_back(1.f);
    }
    // The polygon must be convex, since all triangles share its first point; n points give n - 2
    // triangles.
    for (uint32_t k = 1; k + 1 < poly.size(); ++k) _out.Indices.insert(_out.Indices.end(), {base, base + k, base + k + 1});
  }

  float _feather;
  int _segments;
  CutoutMesh& _out;
  std::vector<glm::vec2> _outline, _clip, _exits;
  std::vector<float> _params;
};

}  // namespace

std::vector<CutoutHole> CutoutGeometry::Merged(const std::vector<CutoutHole>& holes) {
  std::vector<CutoutHole> out;
  // One sum checks all four numbers, because an infinite or NaN term leaves the sum non-finite.
  for (const auto& h : holes)
    if (HasArea(h.Rect) && std::isfinite(h.Rect.Min.x + h.Rect.Min.y + h.Rect.Size.x + h.Rect.Size.y))
      out.push_back(h);
  // Merging can make a box reach another one: repeat until no two overlap.
  for (bool merged = true; merged;) {
    // The search restarts after each merge, as the erase shifts the indices. Every merge removes
    // one hole, so the loop ends.
    merged = false;
    for (size_t i = 0; i < out.size() && !merged; ++i)
      for (size_t j = i + 1; j < out.size() && !merged; ++j)
        if (Overlap(out[i].Rect, out[j].Rect)) {
          out[i] = {Union(out[i].Rect, out[j].Rect), SpriteShape::RoundedRectangle,
                    std::min(EffectiveRadius(out[i]), EffectiveRadius(out[j]))};
          out.erase(out.begin() + static_cast<long>(j));
          merged = true;
        }
  }
  return out;
}

bool CutoutGeometry::InsideHole(glm::vec2 p, const std::vector<CutoutHole>& holes) {
  for (const auto& h : Merged(holes))
    if (InsideShape(p, h)) return true;
  return false;
}

void CutoutGeometry::Build(const UIRect& area, const std::vector<CutoutHole>& holes, float feather,
                           int segmentsPerQuarter, CutoutMesh& out) {
  out.Clear();
  if (!HasArea(area)) return;
  std::vector<CutoutHole> inside;
  // Filtering follows merging because the box around two overlapping holes can reach into the area
  // even when neither hole does.
  for (const auto& h : Merged(holes))
    if (Overlap(h.Rect, area)) inside.push_back(h);
  Builder(feather, std::max(segmentsPerQuarter, 1), out).Cell(area, std::move(inside));
}

}  // namespace mf
