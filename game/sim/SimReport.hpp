#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mf {

class Level;
class PlayingField;

// The simulator's JSON views of a level in play. Keys keep the order they are written in,
// so the same state always prints the same bytes.
class SimReport {
public:
  using Json = nlohmann::ordered_json;
  // [{"type", "target", "progress", "amount"}] in the level's goal order.
  static Json Goals(const Level& level);
  // What stands on the field now: iced, locked and barrelled slots, breakable and
  // escapable coins by their obstacle types.
  static Json Obstacles(const PlayingField& field);
  // {"columns", "rows", "slots": [...]} with slots ordered by x then y.
  static Json Field(const PlayingField& field);
  // What a run of games gives: wins, the moves used per game (median and 90th percentile)
  // and, when `movesToWin` is given, the median moves of the won games (the level's par
  // for a good bot; null when no game was won).
  static Json Games(const std::string& level, int games, int wins, std::vector<int> movesUsed,
                    const std::vector<int>* movesToWin);
};

}  // namespace mf
