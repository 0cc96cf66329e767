/*
 * Clips a local-space ray against the three axis slabs of a box. The ray hits when its latest slab
 * entry comes no later than its earliest exit, and that latest entry sets both t and the face
 * normal.
 */
#include "engine/physics/BoxCollider.hpp"

#include <cmath>
#include <limits>

namespace mf {

bool BoxCollider::IntersectLocal(const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) const {
  glm::vec3 half = glm::abs(Size) * 0.5f;
  glm::vec3 lo = Center - half, hi = Center + half;
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int entryAxis = -1;
  float entrySign = 0.f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;  // parallel and outside the slab
      continue;
    }
    float t0 = (lo[i] - o[i]) / d[i];
    float t1 = (hi[i] - o[i]) / d[i];
    float sign = -1.f;  // entering through the low face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.f;
    }
    // For a unit box at the origin, o = (0,0,-3) and d = (0,0,1) give t0 = 2.5 on z, so the normal
    // becomes (0,0,-1).
    if (t0 > tNear) {
      tNear = t0;
      entryAxis = i;
      entrySign = sign;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  if (entryAxis < 0 || tNear < 0.f) return false;  // inside, or the box is behind
  t = tNear;
  normal = glm::vec3(0.f);
  normal[entryAxis] = entrySign;
  return true;
}

}  // namespace mf
