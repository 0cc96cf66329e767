#pragma once
#include <cstdint>
#include <optional>

#include "game/rules/FieldState.hpp"

namespace mf {

// A planning bot: for every tap it could make now it plays the turn on copies of the field
// with a few sampled refills, follows each with a short greedy continuation, and takes the
// tap whose outcomes are best on average (a sampled expectimax of one decision, valued by
// rollouts; docs/levels.md says why). It draws only from generators of its own, so a game's
// own draws do not depend on how much it thinks; the same seed gives the same choices.
class LookaheadBot {
public:
  struct Options {
    int Samples = 6;        // sampled refills per candidate tap
    int RolloutTaps = 3;    // greedy taps after the candidate
    int MaxCandidates = 16; // the most promising taps by coins gathered
  };
  explicit LookaheadBot(uint64_t seed) : _seed(seed) {}
  LookaheadBot(uint64_t seed, Options options) : _seed(seed), _options(options) {}

  std::optional<GridCoords> Choose(const FieldState& state);
  // How good a field is for the player: won beats everything (sooner is better), then the
  // share of every goal met; a lost field is worst.
  static double Value(const FieldState& state, int tapsUsed);

private:
  uint64_t _seed;
  uint64_t _decisions = 0;
  Options _options;
};

}  // namespace mf
