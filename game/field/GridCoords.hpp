#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>

namespace mf {

// A slot's place on the field: x is the column, y the row, row 0 nearest the player.
using GridCoords = glm::ivec2;

struct GridCoordsHash {
  size_t operator()(const GridCoords& c) const noexcept {
    return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) |
                                 static_cast<uint32_t>(c.y));
  }
};

}  // namespace mf
