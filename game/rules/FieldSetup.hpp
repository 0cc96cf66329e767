#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/content/CoinType.hpp"
#include "game/content/GoalType.hpp"
#include "game/content/ObstacleType.hpp"
#include "game/rules/GridCoords.hpp"

namespace mf {

// A coin kind as the rules see it: an index into FieldSetup::Kinds.
using KindId = int16_t;
constexpr KindId NoKind = -1;

struct CoinKind {
  std::string Id;  // the content id, for reports and tests
  CoinType Type = CoinType::Mergeable;
  int32_t Denomination = 0;
  int32_t NeededForEvolution = 0;
  KindId EvolveTo = NoKind;
  mf::ObstacleType ObstacleType = mf::ObstacleType::Wood;
  int32_t Health = 0;  // starting health of a Breakable coin
};

struct KindWeight {
  KindId Kind = NoKind;
  float Probability = 0.f;
};

// One cell as designed. These flags never change in play; the live state is in FieldState.
struct CellSetup {
  bool Void = false;
  int IceStages = 0;        // > 0: covered in ice with this much health
  int AmountForUnlock = 0;  // > 0: locked with this much health
  bool HasBarrel = false;
  KindId UniqueCoin = NoKind;  // a unique coin placed here by design
  // The n-th fill of the cell takes the n-th entry, spawned bottom first.
  std::vector<std::vector<KindId>> SpawnSequence;

  bool CanUseSpawnConfig() const {
    return !Void && IceStages <= 0 && !HasBarrel && AmountForUnlock <= 0 && UniqueCoin == NoKind;
  }
};

struct GoalSetup {
  GoalType Type = GoalType::Evolution;
  KindId Target = NoKind;  // Evolution: NoKind accepts any evolution; UniqueCoinDestruction: the kind
  int32_t Amount = 0;
};

// Everything the rules read and never change: the grid, the kinds, the spawn tables, the
// caps, the goals and the moves budget. Shared read-only by every copy of a FieldState.
struct FieldSetup {
  int Columns = 0;
  int Rows = 0;
  std::vector<CellSetup> Cells;  // index x * Rows + y
  std::vector<CoinKind> Kinds;
  std::vector<KindWeight> CommonCoins;
  std::vector<KindWeight> UniqueCoins;
  int MaxCoinsInStack = 5;
  int MaxObstaclesOnField = 3;
  KindId BarrelShard = NoKind;  // the coin a bursting barrel throws
  std::vector<GoalSetup> Goals;
  int32_t Moves = 5;  // a negative budget switches counting off
  bool MovesUnlimited = false;

  int CellCount() const { return Columns * Rows; }
  int Index(GridCoords c) const { return c.x * Rows + c.y; }
  GridCoords CoordsOf(int index) const { return {index / Rows, index % Rows}; }
  bool Contains(GridCoords c) const { return c.x >= 0 && c.y >= 0 && c.x < Columns && c.y < Rows; }
  const CellSetup& Cell(GridCoords c) const { return Cells[static_cast<size_t>(Index(c))]; }
  const CoinKind& Kind(KindId k) const { return Kinds[static_cast<size_t>(k)]; }

  // The six neighbours of every cell in the fixed order of the offset-row table: odd rows
  // sit half a column to the right of even rows. -1 marks a blocked direction.
  std::vector<std::array<int, 6>> Neighbours;
  // Fills Neighbours from Columns and Rows; call once the size is set.
  void BuildNeighbours();
  // Appends a kind and returns its id.
  KindId AddKind(CoinKind kind);
};

}  // namespace mf
