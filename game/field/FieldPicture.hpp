#pragma once
#include <string>
#include <vector>

#include "game/field/GridCoords.hpp"

namespace mf {

// One cell of a field written in the text notation (see FieldNotation).
struct CellPicture {
  bool Void = false;
  int Ice = 0;   // ice stages left; 0 = no ice
  int Lock = 0;  // lock health left; 0 = no lock
  bool Barrel = false;
  bool HasStack = false;
  std::vector<std::string> Coins;  // coin kind ids, bottom first

  bool operator==(const CellPicture&) const = default;
};

// A whole field as a picture: the exact state of every slot, column-major.
struct FieldPicture {
  int Columns = 0;
  int Rows = 0;
  std::vector<CellPicture> Cells;  // index x * Rows + y

  CellPicture& At(GridCoords c) { return Cells[static_cast<size_t>(c.x * Rows + c.y)]; }
  const CellPicture& At(GridCoords c) const { return Cells[static_cast<size_t>(c.x * Rows + c.y)]; }
  bool operator==(const FieldPicture&) const = default;
};

}  // namespace mf
