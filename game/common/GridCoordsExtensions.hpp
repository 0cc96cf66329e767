#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace mf {

// Grid coordinates (x = column, y = row) lie on the world's ground plane: (x, y) -> (x, 0, y).
class GridCoordsExtensions {
public:
  static glm::vec3 ToVector3XZ(const glm::ivec2& coords) {
    return {static_cast<float>(coords.x), 0.f, static_cast<float>(coords.y)};
  }
};

}  // namespace mf
