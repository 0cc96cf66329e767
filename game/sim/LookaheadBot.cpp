/*
 * Picks a tap by playing each candidate out on copies of the field and comparing the summed values
 * of the results. Choose narrows the candidates, Mix seeds the refills, RulesBots::Greedy
 * continues each game and Value scores where it ends. The state passed in is never changed; only
 * the decision counter moves on between calls.
 */
#include "game/sim/LookaheadBot.hpp"

#include <algorithm>
#include <vector>

#include "game/rules/FieldQueries.hpp"
#include "game/rules/FieldTurn.hpp"
#include "game/rules/SeededRandom.hpp"
#include "game/sim/RulesBots.hpp"

namespace mf {

namespace {

uint64_t Mix(uint64_t a, uint64_t b) {
  // splitmix64 of the pair: well-spread seeds for neighbouring decisions and samples.
  uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

// The bands keep outcomes apart: a loss scores -1 to 0, an open game 0 to 1, a win just under 3.
// With goals of 10 and 4 at progress 5 and 4, the share is (0.5 + 1) / 2 = 0.75; a lost field then
// scores -0.25, and a win after two taps 2.98.
double LookaheadBot::Value(const FieldState& state, int tapsUsed) {
  const auto& goals = state.Design().Goals;
  double met = 0;
  for (size_t g = 0; g < goals.size(); ++g)
    met += goals[g].Amount > 0 ? std::min(1.0, static_cast<double>(state.GoalProgress[g]) / goals[g].Amount) : 0.0;
  const double share = goals.empty() ? 0.0 : met / static_cast<double>(goals.size());
  if (state.Won) return 3.0 - 0.01 * tapsUsed;
  if (state.Lost) return -1.0 + share;
  return share;
}

std::optional<GridCoords> LookaheadBot::Choose(const FieldState& state) {
  // Counted before the early returns, so forced and empty decisions also advance the seeds of
  // later ones.
  const uint64_t decision = _decisions++;
  std::vector<GridCoords> candidates = FieldQueries::GetClickableCoords(state);
  if (candidates.empty()) return std::nullopt;
  if (candidates.size() == 1) return candidates.front();
  if (static_cast<int>(candidates.size()) > _options.MaxCandidates) {
    // Stable, so candidates gathering equally many coins keep their original order and the cut
    // below is repeatable.
    std::stable_sort(candidates.begin(), candidates.end(), [&](GridCoords a, GridCoords b) {
      return FieldQueries::CoinsGatheredByTap(state, a) > FieldQueries::CoinsGatheredByTap(state, b);
    });
    candidates.resize(static_cast<size_t>(_options.MaxCandidates));
  }
  std::optional<GridCoords> best;
  double bestValue = 0;
  for (GridCoords candidate : candidates) {
    double total = 0;
    for (int s = 0; s < _options.Samples; ++s) {
      // The same refill draws for every candidate: their comparison is then about the tap.
      SeededRandom random(Mix(Mix(_seed, decision), static_cast<uint64_t>(s)));
      FieldState copy = state;
      FieldTurn::Tap(copy, candidate, random);
      int taps = 1;
      // The rollout stops early once the copy is won or lost, or when no tap would gather coins.
      for (int t = 0; t < _options.RolloutTaps && !copy.Over(); ++t) {
        const std::optional<GridCoords> next = RulesBots::Greedy(copy);
        if (!next) break;
        FieldTurn::Tap(copy, *next, random);
        ++taps;
      }
      total += Value(copy, taps);
    }
    // Totals compare like averages because every candidate gets the same number of samples. The
    // first candidate is taken even with a negative total; later ones must be strictly better, so
    // ties keep the earlier tap.
    if (!best || total > bestValue) {
      best = candidate;
      bestValue = total;
    }
  }
  return best;
}

}  // namespace mf
