#include "engine/physics/CapsuleCollider.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mf {

namespace {
// First entry of o + t*d into a sphere, when the origin is outside it.
bool EnterSphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
  glm::vec3 oc = o - c;
  float a = glm::dot(d, d);
  float b = glm::dot(oc, d);
  float cc = glm::dot(oc, oc) - r * r;
  float disc = b * b - a * cc;
  if (disc < 0.f) return false;
  t = (-b - std::sqrt(disc)) / a;
  return t >= 0.f;
}
}  // namespace

bool CapsuleCollider::IntersectLocal(const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) const {
  float r = Radius;
  if (r <= 0.f) return false;
  glm::vec3 axis(0.f);
  axis[static_cast<int>(Direction)] = 1.f;
  float halfSegment = std::max(0.f, Height * 0.5f - r);
  glm::vec3 p0 = Center - axis * halfSegment;
  glm::vec3 p1 = Center + axis * halfSegment;
  auto closestOnSegment = [&](const glm::vec3& p) {
    float s = std::clamp(glm::dot(p - p0, axis), 0.f, 2.f * halfSegment);
    return p0 + axis * s;
  };
  glm::vec3 fromAxis = o - closestOnSegment(o);
  if (glm::dot(fromAxis, fromAxis) <= r * r) return false;  // starts inside

  // The capsule is the union of the two end spheres and the side of the cylinder between
  // them; with the origin outside, the first entry into any of them is the entry.
  float best = std::numeric_limits<float>::infinity();
  float ts = 0.f;
  if (EnterSphere(o, d, p0, r, ts)) best = std::min(best, ts);
  if (EnterSphere(o, d, p1, r, ts)) best = std::min(best, ts);
  if (halfSegment > 0.f) {
    glm::vec3 op = o - p0;
    glm::vec3 dPerp = d - axis * glm::dot(d, axis);
    glm::vec3 oPerp = op - axis * glm::dot(op, axis);
    float a = glm::dot(dPerp, dPerp);
    if (a > 1e-12f) {
      float b = glm::dot(oPerp, dPerp);
      float c = glm::dot(oPerp, oPerp) - r * r;
      float disc = b * b - a * c;
      if (disc >= 0.f) {
        float tc = (-b - std::sqrt(disc)) / a;
        float along = glm::dot(op + d * tc, axis);
        if (tc >= 0.f && along >= 0.f && along <= 2.f * halfSegment) best = std::min(best, tc);
      }
    }
  }
  if (!std::isfinite(best)) return false;
  t = best;
  glm::vec3 p = o + d * t;
  normal = (p - closestOnSegment(p)) / r;
  return true;
}

}  // namespace mf
