#include "engine/ui/ShapeGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace mf {

namespace {
constexpr float Pi = 3.14159265358979f;

// Where the ray from `c` along `dir` leaves the convex polygon.
glm::vec2 RayExit(const std::vector<glm::vec2>& poly, glm::vec2 c, glm::vec2 dir) {
  float best = 0.f;
  bool found = false;
  for (size_t i = 0; i < poly.size(); ++i) {
    glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    glm::vec2 e = b - a;
    float denom = dir.x * e.y - dir.y * e.x;
    if (std::abs(denom) < 1e-12f) continue;
    glm::vec2 ac = a - c;
    float t = (ac.x * e.y - ac.y * e.x) / denom;      // along the ray
    float u = (ac.x * dir.y - ac.y * dir.x) / denom;  // along the edge
    if (t >= 0.f && u >= -1e-5f && u <= 1.f + 1e-5f && (!found || t > best)) {
      best = t;
      found = true;
    }
  }
  return c + dir * best;
}

float AngleOf(glm::vec2 v) { return std::atan2(v.y, v.x); }

// Angle of `a` measured counter-clockwise from `start`, in [0, 2pi).
float CcwFrom(float start, float a) {
  float d = std::fmod(a - start, 2.f * Pi);
  return d < 0.f ? d + 2.f * Pi : d;
}
}  // namespace

int ShapeGeometry::SegmentsForRadius(float radiusPixels) {
  if (!(radiusPixels > 0.f)) return 1;
  return std::clamp(static_cast<int>(std::ceil(std::sqrt(radiusPixels) * 1.5f)), 2, 32);
}

float ShapeGeometry::SignedArea(const std::vector<glm::vec2>& poly) {
  float a = 0.f;
  for (size_t i = 0; i < poly.size(); ++i) {
    glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

std::vector<glm::vec2> ShapeGeometry::Outline(SpriteShape shape, const UIRect& rect, float cornerRadius,
                                              int segmentsPerQuarter) {
  std::vector<glm::vec2> out;
  Outline(shape, rect, cornerRadius, segmentsPerQuarter, out);
  return out;
}

void ShapeGeometry::Outline(SpriteShape shape, const UIRect& rect, float cornerRadius, int segmentsPerQuarter,
                            std::vector<glm::vec2>& out) {
  glm::vec2 lo = rect.Min, hi = rect.Max();
  segmentsPerQuarter = std::max(segmentsPerQuarter, 1);
  out.clear();
  if (shape == SpriteShape::Circle) {
    glm::vec2 c = rect.Center(), r = rect.Size * 0.5f;
    int n = segmentsPerQuarter * 4;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      float a = 2.f * Pi * static_cast<float>(i) / static_cast<float>(n);
      out.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return;
  }
  float radius = shape == SpriteShape::RoundedRectangle ? cornerRadius : 0.f;
  radius = std::clamp(radius, 0.f, 0.5f * std::min(rect.Size.x, rect.Size.y));
  if (radius <= 0.f) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
    return;
  }
  // Corner centres counter-clockwise from the lower right, each with its quarter arc.
  const glm::vec2 centers[4] = {{hi.x - radius, lo.y + radius},
                                {hi.x - radius, hi.y - radius},
                                {lo.x + radius, hi.y - radius},
                                {lo.x + radius, lo.y + radius}};
  out.reserve(4 * static_cast<size_t>(segmentsPerQuarter + 1));
  // Where the straight sides have no length (a pill, a circle of a square), neighbouring
  // arcs meet in one point: keep it once, or the anti-aliased edge spikes at the join.
  auto add = [&](glm::vec2 p) {
    if (out.empty() || glm::length(p - out.back()) > 1e-4f) out.push_back(p);
  };
  for (int corner = 0; corner < 4; ++corner) {
    float start = -0.5f * Pi + 0.5f * Pi * static_cast<float>(corner);
    for (int i = 0; i <= segmentsPerQuarter; ++i) {
      float a = start + 0.5f * Pi * static_cast<float>(i) / static_cast<float>(segmentsPerQuarter);
      add(centers[corner] + glm::vec2(std::cos(a), std::sin(a)) * radius);
    }
  }
  if (out.size() > 1 && glm::length(out.front() - out.back()) <= 1e-4f) out.pop_back();
}

std::vector<glm::vec2> ShapeGeometry::ClipHalfPlane(const std::vector<glm::vec2>& poly, glm::vec2 normal,
                                                    float offset) {
  std::vector<glm::vec2> out;
  ClipHalfPlane(poly, normal, offset, out);
  return out;
}

void ShapeGeometry::ClipHalfPlane(const std::vector<glm::vec2>& poly, glm::vec2 normal, float offset,
                                  std::vector<glm::vec2>& out) {
  out.clear();
  if (poly.empty()) return;
  out.reserve(poly.size() + 2);
  for (size_t i = 0; i < poly.size(); ++i) {
    glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float da = glm::dot(a, normal) - offset, db = glm::dot(b, normal) - offset;
    if (da <= 0.f) out.push_back(a);
    if ((da < 0.f && db > 0.f) || (da > 0.f && db < 0.f)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  if (out.size() < 3) out.clear();
}

std::vector<glm::vec2> ShapeGeometry::RadialCut(const std::vector<glm::vec2>& poly, glm::vec2 center,
                                                float startDegrees, float sweepDegrees) {
  if (poly.size() < 3 || sweepDegrees == 0.f || !std::isfinite(sweepDegrees)) return {};
  if (std::abs(sweepDegrees) >= 360.f) return poly;
  // A clockwise sweep covers the same region as the counter-clockwise one that ends where
  // it starts.
  float start = glm::radians(sweepDegrees < 0.f ? startDegrees + sweepDegrees : startDegrees);
  float sweep = glm::radians(std::abs(sweepDegrees));
  std::vector<glm::vec2> out;
  out.push_back(RayExit(poly, center, {std::cos(start), std::sin(start)}));
  // The polygon is counter-clockwise, so its corners come in increasing angle once we
  // begin at the first corner past the start ray.
  size_t first = 0;
  float bestAngle = 1e9f;
  for (size_t i = 0; i < poly.size(); ++i) {
    float a = CcwFrom(start, AngleOf(poly[i] - center));
    if (a > 1e-6f && a < bestAngle) {
      bestAngle = a;
      first = i;
    }
  }
  for (size_t k = 0; k < poly.size(); ++k) {
    glm::vec2 p = poly[(first + k) % poly.size()];
    float a = CcwFrom(start, AngleOf(p - center));
    if (a <= 1e-6f || a >= sweep) break;
    out.push_back(p);
  }
  float end = start + sweep;
  out.push_back(RayExit(poly, center, {std::cos(end), std::sin(end)}));
  return out;
}

}  // namespace mf
