#pragma once
#include "game/rules/FieldRandom.hpp"
#include "game/rules/FieldState.hpp"
#include "game/rules/TurnResult.hpp"

namespace mf {

// After coins left their stacks the field settles: stacks fall into emptied slots, empty
// slots are filled, escapable coins on the lowest reachable row leave, and a field with no
// merge left is reshuffled. `result` may be null.
class FieldSettling {
public:
  // Attempts a reshuffle makes before it falls back to adding coins that make a move.
  static constexpr int MaxReshuffleAttempts = 100;

  // One pass; true when an escape emptied a slot and another pass is needed.
  static bool CascadeRefillField(FieldState& state, FieldRandom& random, TurnResult* result);
  // Passes until nothing escapes, then a reshuffle when no slot is clickable.
  static void SettleField(FieldState& state, FieldRandom& random, TurnResult* result);
  // Rearranges the stacks (a lone unique coin keeps its place) until a move exists.
  // Returns the attempts used; after MaxReshuffleAttempts the fallback adds coins.
  static int Reshuffle(FieldState& state, FieldRandom& random, TurnResult* result);

private:
  static void ReshuffleFallback(FieldState& state, const std::vector<int16_t>& rearranged, TurnResult* result);
};

}  // namespace mf
