#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/physics/Ray.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace mf {

// Axis of a capsule's length, in the collider's local space.
enum class Axis { X = 0, Y = 1, Z = 2 };

// A shape that ray casts can hit. Shapes are defined in the object's local space, so the
// object's position, rotation and (even non-uniform) scale move and stretch them.
class Collider : public Component {
public:
  Collider();
  ~Collider() override;

  // Centre of the shape in local space.
  glm::vec3 Center{0.f};

  // Nearest entry of the ray within maxDistance. A ray that starts inside the shape does not
  // hit it; a collapsed object (zero scale) cannot be hit.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

  // Every collider that exists, in creation order (active or not). Physics filters them.
  static const std::vector<Collider*>& All();

protected:
  // Entry of the ray o + t*d in local space (d not unit: t stays the world distance);
  // on a hit returns t >= 0 and the local outward normal.
  virtual bool IntersectLocal(const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) const = 0;
};

}  // namespace mf
