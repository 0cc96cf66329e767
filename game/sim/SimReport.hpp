#pragma once
#include <nlohmann/json.hpp>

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
};

}  // namespace mf
