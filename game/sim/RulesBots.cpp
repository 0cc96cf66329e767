/*
 * Chooses taps and boosters from a FieldState alone, without changing it. Greedy and Random only
 * query the field, while Booster tries each use on a fresh copy and measures it with GoalScore.
 */
#include "game/sim/RulesBots.hpp"

#include <algorithm>

#include "game/rules/FieldBoosters.hpp"
#include "game/rules/FieldQueries.hpp"
#include "game/rules/SeededRandom.hpp"

namespace mf {

std::optional<GridCoords> RulesBots::Greedy(const FieldState& state) {
  std::optional<GridCoords> best;
  // Starting from zero with a strict comparison leaves out slots that gather nothing and lets the
  // first of equal slots win.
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
  // The size is passed as the upper bound, so the index stays in range only because RandomInt
  // excludes that bound.
  return clickable[static_cast<size_t>(random.RandomInt(0, static_cast<int>(clickable.size())))];
}

// A sum over the goals, not an average: goals of 10 and 4 at progress 5 and 6 give 0.5 + 1 = 1.5.
// Progress beyond an amount earns nothing more, and goals without a positive amount are skipped.
// The 1000 for a win lifts it above such sums.
double RulesBots::GoalScore(const FieldState& state) {
  if (state.Won) return 1000.0;
  const auto& goals = state.Design().Goals;
  double score = 0;
  for (size_t g = 0; g < goals.size(); ++g)
    if (goals[g].Amount > 0)
      score += std::min(1.0, static_cast<double>(state.GoalProgress[g]) / static_cast<double>(goals[g].Amount));
  return score;
}

std::optional<RulesBots::BoosterPick> RulesBots::Booster(const FieldState& state, const std::array<int32_t, 3>& uses) {
  if (state.Over()) return std::nullopt;
  const FieldSetup& setup = state.Design();
  const double before = GoalScore(state);
  std::optional<BoosterPick> best;
  double bestGain = 0;
  for (int b = 0; b < 3; ++b) {
    if (uses[static_cast<size_t>(b)] <= 0) continue;
    // The uses array counts from 0 and the booster values from 1, so uses[0] belongs to Booster_1.
    // Reordering either breaks the pairing.
    const BoosterType type = static_cast<BoosterType>(b + 1);
    for (int x = 0; x < setup.Columns; ++x)
      for (int y = 0; y < setup.Rows; ++y) {
        const GridCoords c{x, y};
        FieldState copy = state;
        // Seeded from the slot index alone, so asking again about the same state gives the same
        // pick, and all boosters tried on one slot start from the same draws.
        SeededRandom random(static_cast<uint64_t>(setup.Index(c)) + 1);
        const TurnResult r = type == BoosterType::Booster_1   ? FieldBoosters::BreakSlotContent(copy, c, random)
                             : type == BoosterType::Booster_2 ? FieldBoosters::ForceEvolution(copy, c, random)
                                                              : FieldBoosters::MergeAllCoinsMatchingFirstCoin(copy, c, random);
        // A refused use is no candidate.
        if (!r.Accepted) continue;
        const double gain = GoalScore(copy) - before;
        // The margin keeps floating-point noise from passing as progress. A use that gains nothing
        // is never picked, and near-equal gains keep the earlier booster and slot.
        if (gain > bestGain + 1e-9) {
          bestGain = gain;
          best = BoosterPick{type, c};
        }
      }
  }
  return best;
}

}  // namespace mf
