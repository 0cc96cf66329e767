#pragma once
#include <limits>

#include "engine/physics/Ray.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace mf {

class World;

// Ray casts against the colliders that are active and enabled in a world.
class Physics {
public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Nearest hit within maxDistance in the current world; `hit` may be null.
  static bool Raycast(const Ray& ray, float maxDistance = Infinity, RaycastHit* hit = nullptr);
  static bool Raycast(World& world, const Ray& ray, float maxDistance = Infinity, RaycastHit* hit = nullptr);
};

}  // namespace mf
