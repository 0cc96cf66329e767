/*
 * Solves the quadratic for a local ray meeting a sphere and keeps the smaller root, the entry
 * point.
 */
#include "engine/physics/SphereCollider.hpp"

#include <cmath>

namespace mf {

bool SphereCollider::IntersectLocal(const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) const {
  glm::vec3 oc = o - Center;
  float c = glm::dot(oc, oc) - Radius * Radius;
  if (c <= 0.f || Radius <= 0.f) return false;  // starts inside
  // d need not be unit length, so a cannot be dropped as 1.
  float a = glm::dot(d, d);
  float b = glm::dot(oc, d);
  float disc = b * b - a * c;
  if (disc < 0.f) return false;
  t = (-b - std::sqrt(disc)) / a;
  if (t < 0.f) return false;
  normal = (oc + d * t) / Radius;
  return true;
}

}  // namespace mf
