#pragma once
#include <cstdint>
#include <glm/vec4.hpp>

namespace mf {

// One row of the moves display's colour table: counts up to `MovesLeft` take `Color`.
struct MovesLeftToColor {
  int32_t MovesLeft = 0;
  glm::vec4 Color{1.f};
};

}  // namespace mf
