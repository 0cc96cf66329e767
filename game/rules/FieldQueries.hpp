#pragma once
#include <vector>

#include "game/rules/FieldState.hpp"

namespace mf {

// Questions asked of a field without changing it: which taps merge, what a tap gathers,
// which stacks may fall.
class FieldQueries {
public:
  // Open, with a Mergeable top coin.
  static bool IsMergeableSlot(const FieldState& state, GridCoords c);
  // Open, with a Mergeable top coin of the denomination: a slot a search passes through.
  static bool CanJoinSearch(const FieldState& state, int cell, int32_t denomination);
  // Depth-first search from `cell` for the connected slots whose tops have `denomination`,
  // in discovery order (directions in table order). `visited` is one byte per cell; every
  // examined neighbour is marked, so a slot whose top does not match blocks the path.
  static void CompatibleSlotsRecursively(const FieldState& state, std::vector<int>& found,
                                         std::vector<uint8_t>& visited, int cell, int32_t denomination);
  // Every slot a tap would merge with another, x then y, in order of first discovery.
  static std::vector<GridCoords> GetClickableCoords(const FieldState& state);
  static bool HasClickableSlot(const FieldState& state);
  // How many coins a tap on c would pull onto it (0: the tap merges nothing).
  static int CoinsGatheredByTap(const FieldState& state, GridCoords c);
  // The same with scratch buffers of the caller, for bots that ask about every slot.
  static int CoinsGatheredByTap(const FieldState& state, GridCoords c, std::vector<uint8_t>& visited,
                                std::vector<int>& found);
  // Inside, open, with a stack that is not empty and not a lone Breakable coin.
  static bool HasMovableCoin(const FieldState& state, GridCoords c);
  // Stacks with a Breakable top coin, in the order the stacks were made.
  static std::vector<GridCoords> SlotsWithBreakableCoins(const FieldState& state);
};

}  // namespace mf
