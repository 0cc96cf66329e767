#pragma once
// Small fields for the rules' tests, drawn as text: one line per row, top row first, one
// token per column. "#" void, "I2" ice of health 2, "L5" a lock of health 5, "B" a barrel,
// "." an open slot with an empty stack, else the stack bottom first: "2,2,4", "W" a
// wooden coin (health 2), "S" a barrel shard (health 1), "C" a crystal (escapable).
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/FieldState.hpp"

namespace mf::test {

struct RulesKinds {
  KindId Coin2, Coin4, Coin8, Coin16, Coin32, Wood, Shard, Crystal;
};

inline RulesKinds AddRulesKinds(FieldSetup& setup, int needed = 3) {
  RulesKinds k{};
  k.Coin32 = setup.AddKind({"Coin 32", CoinType::Mergeable, 32, needed, NoKind, ObstacleType::Wood, 0});
  k.Coin16 = setup.AddKind({"Coin 16", CoinType::Mergeable, 16, needed, k.Coin32, ObstacleType::Wood, 0});
  k.Coin8 = setup.AddKind({"Coin 8", CoinType::Mergeable, 8, needed, k.Coin16, ObstacleType::Wood, 0});
  k.Coin4 = setup.AddKind({"Coin 4", CoinType::Mergeable, 4, needed, k.Coin8, ObstacleType::Wood, 0});
  k.Coin2 = setup.AddKind({"Coin 2", CoinType::Mergeable, 2, needed, k.Coin4, ObstacleType::Wood, 0});
  k.Wood = setup.AddKind({"Wooden Coin", CoinType::Breakable, 0, 0, NoKind, ObstacleType::Wood, 2});
  k.Shard = setup.AddKind({"Barrel Shard", CoinType::Breakable, 0, 0, NoKind, ObstacleType::Wood, 1});
  k.Crystal = setup.AddKind({"Crystal", CoinType::Escapable, 0, 0, NoKind, ObstacleType::Crystal, 0});
  setup.BarrelShard = k.Shard;
  setup.CommonCoins = {{k.Coin2, 1.f}};
  setup.MaxCoinsInStack = 1;
  return k;
}

inline std::vector<std::vector<std::string>> Tokens(const std::vector<std::string>& rowsTopFirst) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : rowsTopFirst) {
    std::istringstream in(line);
    std::vector<std::string> row;
    for (std::string t; in >> t;) row.push_back(t);
    rows.push_back(row);
  }
  return rows;
}

inline KindId KindOf(const FieldSetup& setup, const std::string& token) {
  const std::string id = token == "W" ? "Wooden Coin" : token == "S" ? "Barrel Shard" : token == "C" ? "Crystal" : "";
  for (size_t k = 0; k < setup.Kinds.size(); ++k)
    if (!id.empty() && setup.Kinds[k].Id == id) return static_cast<KindId>(k);
  for (size_t k = 0; k < setup.Kinds.size(); ++k)
    if (setup.Kinds[k].Type == CoinType::Mergeable && std::to_string(setup.Kinds[k].Denomination) == token)
      return static_cast<KindId>(k);
  return NoKind;
}

// The grid's cells from the picture; obstacles only (stacks are placed by MakeState).
inline void DesignCells(FieldSetup& setup, const std::vector<std::string>& rowsTopFirst) {
  const auto rows = Tokens(rowsTopFirst);
  setup.Rows = static_cast<int>(rows.size());
  setup.Columns = static_cast<int>(rows.front().size());
  setup.Cells.assign(static_cast<size_t>(setup.CellCount()), CellSetup{});
  for (int y = 0; y < setup.Rows; ++y)
    for (int x = 0; x < setup.Columns; ++x) {
      const std::string& t = rows[static_cast<size_t>(setup.Rows - 1 - y)][static_cast<size_t>(x)];
      CellSetup& cell = setup.Cells[static_cast<size_t>(setup.Index({x, y}))];
      if (t == "#") cell.Void = true;
      else if (t[0] == 'I') cell.IceStages = std::stoi(t.substr(1));
      else if (t[0] == 'L') cell.AmountForUnlock = std::stoi(t.substr(1));
      else if (t == "B") cell.HasBarrel = true;
    }
  setup.BuildNeighbours();
}

// A state with the picture's stacks (made x then y), counts recalculated as a spawn would
// have left them.
inline FieldState MakeState(std::shared_ptr<const FieldSetup> setup, const std::vector<std::string>& rowsTopFirst) {
  FieldState state = FieldState::Blank(setup);
  const auto rows = Tokens(rowsTopFirst);
  for (int x = 0; x < setup->Columns; ++x)
    for (int y = 0; y < setup->Rows; ++y) {
      const std::string& t = rows[static_cast<size_t>(setup->Rows - 1 - y)][static_cast<size_t>(x)];
      if (t == "#" || t[0] == 'I' || t[0] == 'L' || t == "B") continue;
      PieceStack& stack = state.EnsureStack({x, y});
      if (t == ".") continue;
      std::istringstream in(t);
      for (std::string coin; std::getline(in, coin, ',');) {
        const KindId kind = KindOf(*setup, coin);
        stack.push_back({kind, static_cast<int16_t>(setup->Kind(kind).Health)});
      }
    }
  state.LowestReachableRowIndex = 0;
  return state;
}

// The field in the same notation (healths as they are now; a damaged wooden coin still "W").
inline std::vector<std::string> Picture(const FieldState& state) {
  const FieldSetup& setup = state.Design();
  std::vector<std::string> out;
  for (int y = setup.Rows - 1; y >= 0; --y) {
    std::string line;
    for (int x = 0; x < setup.Columns; ++x) {
      const SlotState& slot = state.Slot({x, y});
      std::string t;
      if (slot.Void) t = "#";
      else if (slot.CoveredInIce) t = "I" + std::to_string(slot.IceHealth);
      else if (slot.Locked) t = "L" + std::to_string(slot.LockHealth);
      else if (slot.HasBarrel) t = "B";
      else if (const PieceStack* stack = state.StackAt({x, y}); stack && !stack->empty()) {
        for (const CoinPiece& piece : *stack) {
          const CoinKind& kind = state.Kind(piece.Kind);
          if (!t.empty()) t += ",";
          t += kind.Type == CoinType::Mergeable ? std::to_string(kind.Denomination)
               : kind.Type == CoinType::Escapable ? "C"
               : kind.Id == "Barrel Shard"        ? "S"
                                                  : "W";
        }
      } else {
        t = ".";
      }
      line += (x ? " " : "") + t;
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace mf::test
