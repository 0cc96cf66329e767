#pragma once
#include <array>

#include "game/field/GridCoords.hpp"

namespace mf {

// One direction of the neighbour table: skipped when Blocked, else Coords is the neighbour.
struct NeighbourEntry {
  bool Blocked = true;
  GridCoords Coords{0, 0};
};

// The six neighbours of a slot on offset rows: odd rows sit half a column to the right of
// even rows. The order of the entries is fixed; every search and damage pass follows it.
class FieldNeighbours {
public:
  FieldNeighbours() = default;
  FieldNeighbours(int columns, int rows) : _columns(columns), _rows(rows) {}

  int Columns() const { return _columns; }
  int Rows() const { return _rows; }
  bool Contains(GridCoords c) const { return c.x >= 0 && c.y >= 0 && c.x < _columns && c.y < _rows; }

  std::array<NeighbourEntry, 6> Of(GridCoords c) const;

private:
  int _columns = 0;
  int _rows = 0;
};

}  // namespace mf
