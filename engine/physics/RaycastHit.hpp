#pragma once
#include <glm/glm.hpp>

#include "engine/core/ObjectRef.hpp"

namespace mf {

class Collider;
class GameObject;

// What a ray cast found: the collider, its object, where and how far along the ray.
struct RaycastHit {
  ObjectRef<mf::Collider> Collider;
  ObjectRef<mf::GameObject> Object;
  glm::vec3 Point{0.f};
  glm::vec3 Normal{0.f};
  float Distance = 0.f;
};

}  // namespace mf
