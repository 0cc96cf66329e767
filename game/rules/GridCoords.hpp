#pragma once
#include <glm/vec2.hpp>

namespace mf {

// A slot's place on the field: x is the column, y the row, row 0 nearest the player. The
// same alias the presenters use, declared here so the rules need nothing above them.
using GridCoords = glm::ivec2;

}  // namespace mf
