#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace mf {

class Vector3Extensions {
public:
  // The integer pair (x, z), each truncated toward zero: (2.9, 7, -1.5) -> (2, -1).
  // Values beyond the integer range saturate and NaN gives 0, instead of undefined casts.
  static glm::ivec2 XZToVector2(const glm::vec3& v);
  // The vector flattened onto the ground plane: (x, 0, z).
  static glm::vec3 Vector3XZ(const glm::vec3& v) { return {v.x, 0.f, v.z}; }
};

}  // namespace mf
