#pragma once
#include <glm/glm.hpp>

namespace mf {

// A half-line in world space. Direction should be unit length; ray casts normalise it.
struct Ray {
  glm::vec3 Origin{0.f};
  glm::vec3 Direction{0.f, 0.f, 1.f};

  glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace mf
