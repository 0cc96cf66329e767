/*
 * Keeps the registry of live colliders and does the space conversion shared by the shapes. Raycast
 * moves a world ray into local space, lets IntersectLocal find the entry, then maps the result
 * back to the world.
 */
#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"

namespace mf {

namespace {
std::vector<Collider*>& Registry() {
  static std::vector<Collider*> all;
  return all;
}
}  // namespace

Collider::Collider() { Registry().push_back(this); }

Collider::~Collider() { std::erase(Registry(), this); }

const std::vector<Collider*>& Collider::All() { return Registry(); }

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  float len = glm::length(ray.Direction);
  // The negated comparison also rejects a NaN length.
  if (!(len > 1e-12f)) return false;
  glm::vec3 dir = ray.Direction / len;
  glm::mat4 toWorld = Owner().GetTransform().LocalToWorld();
  glm::mat3 linear(toWorld);
  // A collapsed object (appearing from scale 0) has no extent to hit.
  if (std::abs(glm::determinant(linear)) < 1e-12f) return false;
  glm::mat4 toLocal = glm::inverse(toWorld);
  glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.Origin, 1.f));
  // d is left unnormalised so that t stays a world distance: at uniform scale 2, d has length 0.5
  // and a local gap of 1 gives t = 2.
  glm::vec3 d = glm::vec3(toLocal * glm::vec4(dir, 0.f));
  float t = 0.f;
  glm::vec3 n(0.f);
  if (!IntersectLocal(o, d, t, n) || t < 0.f || t > maxDistance) return false;
  hit.Collider = const_cast<Collider*>(this);
  hit.Object = &Owner();
  hit.Distance = t;
  hit.Point = ray.Origin + dir * t;
  // Under non-uniform scale the plain matrix would tilt the normal off the surface; the inverse
  // transpose keeps it perpendicular.
  glm::vec3 wn = glm::transpose(glm::inverse(linear)) * n;
  float wl = glm::length(wn);
  hit.Normal = wl > 0.f ? wn / wl : glm::vec3(0.f);
  return true;
}

}  // namespace mf
