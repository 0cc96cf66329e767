/*
 * Works out the six neighbours of each cell in an offset-row hex grid and hands out kind ids.
 * Columns and Rows must be set first, since both size and index the table.
 */
#include "game/rules/FieldSetup.hpp"

namespace mf {

void FieldSetup::BuildNeighbours() {
  Neighbours.assign(static_cast<size_t>(CellCount()), {-1, -1, -1, -1, -1, -1});
  for (int x = 0; x < Columns; ++x)
    for (int y = 0; y < Rows; ++y) {
      const bool top = y == Rows - 1;
      const bool bottom = y <= 0;
      struct Step {
        bool Blocked;
        GridCoords At;
      };
      std::array<Step, 6> steps{{
          {x <= 0, {x - 1, y}},
          {bottom, {x, y - 1}},
          {top, {x, y + 1}},
          {x == Columns - 1, {x + 1, y}},
          {false, {0, 0}},
          {false, {0, 0}},
      }};
      // With 3 columns and 4 rows, cell (0, 1) gets the diagonals (1, 0) and (1, 2), stored as
      // indices 4 and 6.
      if (y % 2 != 0) {
        steps[4] = {x + 1 == Columns || bottom, {x + 1, y - 1}};
        steps[5] = {x + 1 == Columns || top, {x + 1, y + 1}};
      } else {
        steps[4] = {x <= 0 || top, {x - 1, y + 1}};
        steps[5] = {bottom || x <= 0, {x - 1, y - 1}};
      }
      auto& out = Neighbours[static_cast<size_t>(Index({x, y}))];
      for (size_t i = 0; i < 6; ++i) out[i] = steps[i].Blocked ? -1 : Index(steps[i].At);
    }
}

KindId FieldSetup::AddKind(CoinKind kind) {
  Kinds.push_back(std::move(kind));
  return static_cast<KindId>(Kinds.size() - 1);
}

}  // namespace mf
