#include "game/sim/RulesBots.hpp"

#include "game/rules/FieldQueries.hpp"

namespace mf {

std::optional<GridCoords> RulesBots::Greedy(const FieldState& state) {
  std::optional<GridCoords> best;
  int most = 0;
  const FieldSetup& setup = state.Design();
  std::vector<uint8_t> visited;
  std::vector<int> found;
  for (int x = 0; x < setup.Columns; ++x)
    for (int y = 0; y < setup.Rows; ++y) {
      const int gathered = FieldQueries::CoinsGatheredByTap(state, {x, y}, visited, found);
      if (gathered > most) {
        most = gathered;
        best = GridCoords{x, y};
      }
    }
  return best;
}

std::optional<GridCoords> RulesBots::Random(const FieldState& state, FieldRandom& random) {
  const std::vector<GridCoords> clickable = FieldQueries::GetClickableCoords(state);
  if (clickable.empty()) return std::nullopt;
  return clickable[static_cast<size_t>(random.RandomInt(0, static_cast<int>(clickable.size())))];
}

}  // namespace mf
