#include "game/rules/FieldSettling.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "game/rules/FieldQueries.hpp"
#include "game/rules/FieldSpawning.hpp"

namespace mf {

namespace {

bool TopIsEscapable(const FieldState& state, GridCoords c) {
  const CoinKind* top = state.TopKind(c);
  return top && top->Type == CoinType::Escapable;
}

}  // namespace

bool FieldSettling::CascadeRefillField(FieldState& state, FieldRandom& random, TurnResult* result) {
  const FieldSetup& setup = state.Design();
  const int rows = setup.Rows;
  const int columns = setup.Columns;

  // A. Falls, bottom row first, so a gap climbs to the top of its column in one pass.
  std::vector<GridCoords> toEscape;
  for (int i = 0; i < rows; ++i)
    for (int x = 0; x < columns; ++x) {
      const GridCoords target{x, i};
      if (!state.IsOpen(target)) continue;
      const PieceStack* here = state.StackAt(target);
      if (here && !here->empty()) continue;
      std::optional<GridCoords> source;
      for (int r = i + 1; r < rows && !source; ++r) {
        const GridCoords straight{x, r};
        if (FieldQueries::HasMovableCoin(state, straight) && TopIsEscapable(state, straight)) {
          source = straight;
        } else if ((r - i) % 2 != 0) {
          // Only escapable coins slide to the diagonal column.
          const GridCoords diagonal{i % 2 == 0 ? x - 1 : x + 1, r};
          if (FieldQueries::HasMovableCoin(state, diagonal) && TopIsEscapable(state, diagonal))
            source = diagonal;
          else if (FieldQueries::HasMovableCoin(state, straight))
            source = straight;
        } else if (FieldQueries::HasMovableCoin(state, straight)) {
          source = straight;
        }
      }
      if (!source) continue;
      PieceStack moved = std::move(state.Stacks[static_cast<size_t>(state.Index(*source))]);
      state.Stacks[static_cast<size_t>(state.Index(*source))] = PieceStack();
      state.EnsureStack(target) = std::move(moved);
      if (result) result->Add({TurnStepKind::Fell, target, *source, NoKind, 0});
      if (TopIsEscapable(state, target) && i == state.LowestReachableRowIndex) {
        state.UpdateObstacles(ObstacleType::Crystal, false);
        // Doomed now, not when the escape has played: the refill below must not spawn
        // another coin for a goal this one is about to meet.
        const KindId kind = state.Top(target)->Kind;
        if (const int goal = state.WillCompleteUniqueGoal(kind); goal >= 0)
          state.SendGoalTrail(GoalType::UniqueCoinDestruction, kind, goal, true, target, result);
        toEscape.push_back(target);
      }
    }

  // B. Refill the open slots left empty, column by column.
  std::vector<GridCoords> refilled;
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y) {
      const GridCoords c{x, y};
      if (!state.IsOpen(c)) continue;
      const PieceStack* stack = state.StackAt(c);
      if (!stack || stack->empty()) refilled.push_back(c);
    }
  const std::vector<bool> allowObstacles = FieldSpawning::ChooseObstacleSlots(state, refilled.size(), random);
  for (size_t k = 0; k < refilled.size(); ++k) {
    if (result) result->Add({TurnStepKind::Refilled, refilled[k], refilled[k], NoKind, 0});
    FieldSpawning::FillSlot(state, refilled[k], allowObstacles[k], random, result);
  }

  // D. Escapes: the coin leaves its stack now, so that the next pass refills the slot. Only
  // the escaping coin leaves; coins a spawn configuration stacked under it stay.
  for (GridCoords c : toEscape) {
    PieceStack& stack = state.Stacks[static_cast<size_t>(state.Index(c))];
    if (result) result->Add({TurnStepKind::Escaped, c, c, stack.back().Kind, 0});
    stack.pop_back();
  }
  const bool again = !toEscape.empty();
  if (result) result->Add({TurnStepKind::PassEnded, {0, 0}, {0, 0}, NoKind, again ? 1 : 0});
  return again;
}

void FieldSettling::SettleField(FieldState& state, FieldRandom& random, TurnResult* result) {
  while (CascadeRefillField(state, random, result)) {
  }
  if (!FieldQueries::HasClickableSlot(state)) Reshuffle(state, random, result);
}

int FieldSettling::Reshuffle(FieldState& state, FieldRandom& random, TurnResult* result) {
  // Every stack but a lone unique coin, in the order the stacks were made.
  std::vector<int16_t> cells;
  for (int16_t cell : state.StackOrder) {
    const PieceStack& stack = state.Stacks[static_cast<size_t>(cell)];
    if (stack.size() == 1 && state.Kind(stack.front().Kind).Type != CoinType::Mergeable) continue;
    cells.push_back(cell);
  }
  std::vector<PieceStack> original;
  original.reserve(cells.size());
  for (int16_t cell : cells) original.push_back(std::move(state.Stacks[static_cast<size_t>(cell)]));

  // order[i]: which original stack stands on cells[i]. Each attempt shuffles the previous
  // arrangement again, one random key per stack.
  std::vector<size_t> order(cells.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<std::pair<float, size_t>> keyed(cells.size());
  int attempts = 0;
  bool clickable = false;
  while (!clickable && attempts < MaxReshuffleAttempts) {
    for (size_t i = 0; i < order.size(); ++i) keyed[i] = {random.Value(), order[i]};
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < order.size(); ++i) {
      order[i] = keyed[i].second;
      state.Stacks[static_cast<size_t>(cells[i])] = original[order[i]];
    }
    ++attempts;
    clickable = FieldQueries::HasClickableSlot(state);
  }
  if (result)
    for (size_t i = 0; i < cells.size(); ++i)
      result->Add({TurnStepKind::Reshuffled, state.Design().CoordsOf(cells[i]),
                   state.Design().CoordsOf(cells[order[i]]), NoKind, attempts});
  if (!clickable) ReshuffleFallback(state, cells, result);
  return attempts;
}

void FieldSettling::ReshuffleFallback(FieldState& state, const std::vector<int16_t>& rearranged, TurnResult* result) {
  const FieldSetup& setup = state.Design();
  if (result) result->Add({TurnStepKind::ReshuffleFallback});
  auto openWithStack = [&](int cell) {
    const GridCoords c = setup.CoordsOf(cell);
    const PieceStack* stack = state.StackAt(c);
    if (!state.IsOpen(c) || !stack || stack->empty()) return false;
    return state.Kind(stack->back().Kind).Type != CoinType::Escapable;  // nothing stacks on a crystal
  };
  // A copy of a mergeable top coin on a neighbouring stack makes the pair clickable. The
  // rearranged stacks take it first, so that lone unique coins stay alone where possible.
  for (bool rearrangedOnly : {true, false}) {
    for (size_t o = 0; o < state.StackOrder.size(); ++o) {
      const int16_t cell = state.StackOrder[o];
      const GridCoords c = setup.CoordsOf(cell);
      if (!state.IsOpen(c)) continue;
      const CoinKind* top = state.TopKind(c);
      if (!top || top->Type != CoinType::Mergeable) continue;
      for (int n : setup.Neighbours[static_cast<size_t>(cell)]) {
        if (n < 0 || !openWithStack(n)) continue;
        if (rearrangedOnly && std::find(rearranged.begin(), rearranged.end(), n) == rearranged.end()) continue;
        FieldSpawning::SpawnSingleCoin(state, setup.CoordsOf(n), state.Top(c)->Kind, result);
        return;
      }
    }
  }
  // No mergeable top anywhere: two ordinary coins on a neighbouring pair.
  KindId kind = NoKind;
  for (const KindWeight& entry : setup.CommonCoins)
    if (entry.Kind != NoKind && state.Kind(entry.Kind).Type == CoinType::Mergeable) {
      kind = entry.Kind;
      break;
    }
  if (kind == NoKind) return;
  for (size_t o = 0; o < state.StackOrder.size(); ++o) {
    const int16_t cell = state.StackOrder[o];
    if (!openWithStack(cell)) continue;
    for (int n : setup.Neighbours[static_cast<size_t>(cell)]) {
      if (n < 0 || !openWithStack(n)) continue;
      FieldSpawning::SpawnSingleCoin(state, setup.CoordsOf(cell), kind, result);
      FieldSpawning::SpawnSingleCoin(state, setup.CoordsOf(n), kind, result);
      return;
    }
  }
}

}  // namespace mf
