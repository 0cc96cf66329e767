#pragma once
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.hpp"

namespace mf {

class CoinData;
class FieldSlot;

// [SECTION] Level-design records of a field: plain data filled in by the designers (from a
// level file) and never changed while the level is played.

// One stack of a cell's spawn configuration, spawned bottom first.
struct StackedCoinsToSpawn {
  std::vector<const CoinData*> StackedCoins;
};

// The n-th time its cell is filled, the cell receives the n-th entry.
struct CoinsSpawnConfig {
  std::vector<StackedCoinsToSpawn> OrderedSequence;
};

// A row of the field's spawn tables: a coin kind and its weight.
struct CoinsWithProbability {
  const CoinData* Data = nullptr;
  float Probability = 0.f;
};

struct Cell {
  std::string Name;
  ObjectRef<FieldSlot> Slot;
  bool Void = false;
  bool CoveredInIce = false;
  bool HasBarrel = false;
  bool Locked = false;
  bool HasUniqueCoin = false;
  const CoinData* UniqueCoinData = nullptr;
  mf::CoinsSpawnConfig CoinsSpawnConfig;

  // The slot's own design values, carried with the cell in level files.
  int IceStages = 0;                  // number of ice stages = the ice's full health
  int AmountForUnlock = 0;            // the lock's starting health
  std::optional<glm::vec3> Position;  // local position under the container; computed when absent

  bool CanUseSpawnConfig() const { return !Void && !CoveredInIce && !HasBarrel && !Locked && !HasUniqueCoin; }
};

struct Column {
  std::vector<Cell> Cells;  // index = row y
};

// Everything a field is built from: the grid, its cells, spawn tables, caps and layout.
struct FieldDesign {
  int Columns = 0;
  int Rows = 0;
  float RowOffset = 0.25f;
  float HorizontalDistance = 1.f;
  float VerticalDistance = 1.f;
  float CoinYOffset = 0.1f;
  std::vector<Column> ColumnsWithCells;  // index = column x
  std::vector<CoinsWithProbability> CommonCoins;
  std::vector<CoinsWithProbability> UniqueCoins;
  int MaxCoinsInStack = 5;
  int MaxObstaclesOnField = 3;

  Cell& At(int x, int y) { return ColumnsWithCells[static_cast<size_t>(x)].Cells[static_cast<size_t>(y)]; }
  const Cell& At(int x, int y) const { return ColumnsWithCells[static_cast<size_t>(x)].Cells[static_cast<size_t>(y)]; }
};

}  // namespace mf
