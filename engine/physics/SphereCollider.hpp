/*
 * A sphere in local space; non-uniform object scale stretches it into an ellipsoid.
 */
#pragma once
#include "engine/physics/Collider.hpp"

namespace mf {

class SphereCollider : public Collider {
public:
  float Radius = 0.5f;

protected:
  bool IntersectLocal(const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) const override;
};

}  // namespace mf
