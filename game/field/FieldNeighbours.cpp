/*
 * Computes the neighbours of one slot: four directions that do not depend on the row, then two
 * more whose column depends on the row's parity. Blocked entries of an in-range slot still hold
 * coordinates outside the grid.
 */
#include "game/field/FieldNeighbours.hpp"

namespace mf {

std::array<NeighbourEntry, 6> FieldNeighbours::Of(GridCoords c) const {
  const int x = c.x;
  const int y = c.y;
  const bool top = y == _rows - 1;
  const bool bottom = y <= 0;
  std::array<NeighbourEntry, 6> out{{
      {x <= 0, {x - 1, y}},
      {bottom, {x, y - 1}},
      {top, {x, y + 1}},
      {x == _columns - 1, {x + 1, y}},
  }};
  if (y % 2 != 0) {
    out[4] = {x + 1 == _columns || bottom, {x + 1, y - 1}};
    out[5] = {x + 1 == _columns || top, {x + 1, y + 1}};
  } else {
    out[4] = {x <= 0 || top, {x - 1, y + 1}};
    out[5] = {bottom || x <= 0, {x - 1, y - 1}};
  }
  return out;
}

}  // namespace mf
