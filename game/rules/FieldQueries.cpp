/*
 * Answers which slots can merge and which stacks can fall, reading the field without changing it.
 * Tap questions rest on one search: CompatibleSlotsRecursively walks from slot to slot and
 * CanJoinSearch decides whether it may enter each one. The search keeps its state in two buffers
 * owned by the caller, which must be reset before each new search. Whether the start slot is
 * marked as visited beforehand decides if it can appear among the slots found.
 */
#include "game/rules/FieldQueries.hpp"

namespace mf {

bool FieldQueries::IsMergeableSlot(const FieldState& state, GridCoords c) {
  if (!state.IsOpen(c)) return false;
  const CoinKind* top = state.TopKind(c);
  return top && top->Type == CoinType::Mergeable;
}

// The cell is not range-checked, so callers drop negative neighbour entries first.
bool FieldQueries::CanJoinSearch(const FieldState& state, int cell, int32_t denomination) {
  const size_t i = static_cast<size_t>(cell);
  const SlotState& slot = state.Slots[i];
  if (slot.IsBlocked() || !slot.HasStack || state.Stacks[i].empty()) return false;
  const CoinKind& top = state.Kind(state.Stacks[i].back().Kind);
  return top.Type == CoinType::Mergeable && top.Denomination == denomination;
}

// The start cell is neither marked nor added here. For a matching pair A and B, a search from A
// finds B and then A again; with A marked beforehand it finds only B. Marks are never undone, so
// the recursion goes no deeper than the number of cells.
void FieldQueries::CompatibleSlotsRecursively(const FieldState& state, std::vector<int>& found,
                                              std::vector<uint8_t>& visited, int cell, int32_t denomination) {
  for (int neighbour : state.Setup->Neighbours[static_cast<size_t>(cell)]) {
    if (neighbour < 0) continue;
    uint8_t& seen = visited[static_cast<size_t>(neighbour)];
    if (seen) continue;
    seen = 1;  // examined once per search, whatever the outcome
    if (!CanJoinSearch(state, neighbour, denomination)) continue;
    found.push_back(neighbour);
    CompatibleSlotsRecursively(state, found, visited, neighbour, denomination);
  }
}

std::vector<GridCoords> FieldQueries::GetClickableCoords(const FieldState& state) {
  const FieldSetup& setup = state.Design();
  std::vector<GridCoords> result;
  std::vector<uint8_t> inResult(static_cast<size_t>(setup.CellCount()), 0);
  std::vector<uint8_t> visited;
  std::vector<int> found;
  for (int x = 0; x < setup.Columns; ++x)
    for (int y = 0; y < setup.Rows; ++y) {
      const GridCoords c{x, y};
      const int cell = setup.Index(c);
      // A slot already in the result belongs to a group found whole from its first slot.
      if (inResult[static_cast<size_t>(cell)]) continue;
      const CoinKind* top = state.TopKind(c);
      if (!top || top->Type != CoinType::Mergeable) continue;
      // The start is left unmarked on purpose: it enters the result only when a matching neighbour
      // leads back to it, so a lone coin finds nothing and stays out.
      visited.assign(inResult.size(), 0);
      found.clear();
      CompatibleSlotsRecursively(state, found, visited, cell, top->Denomination);
      for (int f : found) {
        uint8_t& in = inResult[static_cast<size_t>(f)];
        if (!in) {
          in = 1;
          result.push_back(setup.CoordsOf(f));
        }
      }
    }
  return result;
}

// Stops at the first matching pair and needs no search buffers. SettleField reshuffles the field
// when this is false.
bool FieldQueries::HasClickableSlot(const FieldState& state) {
  // Some search finds a slot exactly when a start slot has a matching neighbour.
  for (int16_t cell : state.StackOrder) {
    const PieceStack& stack = state.Stacks[static_cast<size_t>(cell)];
    if (stack.empty()) continue;
    const CoinKind& top = state.Kind(stack.back().Kind);
    if (top.Type != CoinType::Mergeable) continue;
    for (int neighbour : state.Setup->Neighbours[static_cast<size_t>(cell)])
      if (neighbour >= 0 && CanJoinSearch(state, neighbour, top.Denomination)) return true;
  }
  return false;
}

int FieldQueries::CoinsGatheredByTap(const FieldState& state, GridCoords c) {
  std::vector<uint8_t> visited;
  std::vector<int> found;
  return CoinsGatheredByTap(state, c, visited, found);
}

// Old buffer contents do not matter, since both are reset before the search; when the slot cannot
// merge, the early 0 leaves them as they were.
int FieldQueries::CoinsGatheredByTap(const FieldState& state, GridCoords c, std::vector<uint8_t>& visited,
                                     std::vector<int>& found) {
  if (!IsMergeableSlot(state, c)) return 0;
  const int32_t denomination = state.TopKind(c)->Denomination;
  visited.assign(static_cast<size_t>(state.Design().CellCount()), 0);
  const int cell = state.Index(c);
  // Marked so that the search cannot come back to the tapped stack and count its own coins as
  // pulled.
  visited[static_cast<size_t>(cell)] = 1;
  found.clear();
  CompatibleSlotsRecursively(state, found, visited, cell, denomination);
  int pulled = 0;
  for (int f : found) {
    const PieceStack& stack = state.Stacks[static_cast<size_t>(f)];
    // Counts from the top down to the first coin that differs. For denomination 2, a stack reading
    // 2, 2, 4, 2 from the top gives 2 coins, as the 4 shields the last one.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      const CoinKind& kind = state.Kind(it->Kind);
      if (kind.Type != CoinType::Mergeable || kind.Denomination != denomination) break;
      ++pulled;
    }
  }
  return pulled;
}

bool FieldQueries::HasMovableCoin(const FieldState& state, GridCoords c) {
  // Must come first: CascadeRefillField also asks about diagonal coordinates that can lie outside
  // the grid, such as x = -1.
  if (!state.IsOpen(c)) return false;
  const PieceStack* stack = state.StackAt(c);
  if (!stack || stack->empty()) return false;
  // A breakable coin alone on its slot never falls.
  return !(stack->size() == 1 && state.Kind(stack->front().Kind).Type == CoinType::Breakable);
}

// Looks at top coins only, so a breakable coin under another coin is not listed.
std::vector<GridCoords> FieldQueries::SlotsWithBreakableCoins(const FieldState& state) {
  std::vector<GridCoords> out;
  for (int16_t cell : state.StackOrder) {
    const PieceStack& stack = state.Stacks[static_cast<size_t>(cell)];
    if (!stack.empty() && state.Kind(stack.back().Kind).Type == CoinType::Breakable)
      out.push_back(state.Design().CoordsOf(cell));
  }
  return out;
}

}  // namespace mf
