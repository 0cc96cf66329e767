#pragma once
#include "engine/physics/Collider.hpp"

namespace mf {

class BoxCollider : public Collider {
public:
  glm::vec3 Size{1.f};  // full extents in local space

protected:
  bool IntersectLocal(const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) const override;
};

}  // namespace mf
