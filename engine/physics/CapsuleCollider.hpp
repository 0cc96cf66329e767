#pragma once
#include "engine/physics/Collider.hpp"

namespace mf {

// A cylinder with hemispherical ends. Height is the full length including both ends; a
// height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
  float Radius = 0.5f;
  float Height = 2.f;
  Axis Direction = Axis::Y;

  void SetHeight(float height) { Height = height; }
  void SetRadius(float radius) { Radius = radius; }

protected:
  bool IntersectLocal(const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) const override;
};

}  // namespace mf
