/*
 * Turns levels, fields and batches of simulated games into JSON. Goals, Obstacles and Field read
 * the live objects as they stand at the call, so the caller chooses the moment; Games works only
 * from the numbers passed to it. Empty input still gives a well-formed report.
 */
#include "game/sim/SimReport.hpp"

#include <algorithm>
#include <map>
#include <string>

#include "game/content/CoinData.hpp"
#include "game/content/EnumReaders.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"

namespace mf {

SimReport::Json SimReport::Goals(const Level& level) {
  Json goals = Json::array();
  for (const LevelGoal& goal : level.Goals()) {
    // Only evolution and unique-coin goals have a target coin; for other types the entry's target
    // is written as null.
    const CoinData* target = goal.Type == GoalType::Evolution               ? goal.EvolutionTarget
                             : goal.Type == GoalType::UniqueCoinDestruction ? goal.UniqueCoinTarget
                                                                            : nullptr;
    Json entry;
    entry["type"] = std::string(Name(goal.Type));
    entry["target"] = target ? Json(target->Id()) : Json(nullptr);
    entry["progress"] = level.GoalProgress(goal);
    entry["amount"] = goal.Amount();
    goals.push_back(std::move(entry));
  }
  return goals;
}

SimReport::Json SimReport::Obstacles(const PlayingField& field) {
  // Seeded with zeros so each of the five kinds is reported even when the field has none.
  std::map<ObstacleType, int> count{{ObstacleType::Ice, 0},
                                    {ObstacleType::Lock, 0},
                                    {ObstacleType::Barrel, 0},
                                    {ObstacleType::Wood, 0},
                                    {ObstacleType::Crystal, 0}};
  for (auto& [c, slot] : field.CoordsToSlots()) {
    const FieldSlot* s = slot.Get();
    if (!s) continue;
    // Each flag adds 0 or 1, so this counts slots and not remaining health. A slot that is both
    // iced and locked counts under both.
    count[ObstacleType::Ice] += s->CoveredInIce();
    count[ObstacleType::Lock] += s->Locked();
    count[ObstacleType::Barrel] += s->HasBarrel();
  }
  // Obstacles that are coins themselves are counted per piece, so two in one stack add 2.
  for (auto& [c, stack] : field.CoordsToCoins())
    for (auto& coin : stack)
      if (const Coin* piece = coin.Get(); piece && piece->Data() && piece->Data()->IsUnique())
        ++count[piece->Data()->ObstacleType()];
  Json out;
  for (ObstacleType type :
       {ObstacleType::Ice, ObstacleType::Lock, ObstacleType::Barrel, ObstacleType::Wood, ObstacleType::Crystal})
    out[std::string(Name(type))] = count[type];
  return out;
}

// Slots are written column by column, so (x, y) sits at index x * rows + y: with 4 rows, slot (1,
// 2) is entry 6. A coordinate without a slot still gets an entry, with false flags and zero
// health, which keeps that indexing intact.
SimReport::Json SimReport::Field(const PlayingField& field) {
  Json out;
  out["columns"] = field.Columns();
  out["rows"] = field.Rows();
  Json slots = Json::array();
  for (int x = 0; x < field.Columns(); ++x) {
    for (int y = 0; y < field.Rows(); ++y) {
      const FieldSlot* slot = field.SlotAt({x, y});
      Json entry;
      entry["x"] = x;
      entry["y"] = y;
      entry["void"] = slot && slot->IsVoid();
      entry["ice"] = slot && slot->CoveredInIce() ? slot->IceHealth() : 0;
      entry["lock"] = slot && slot->Locked() ? slot->LockHealth() : 0;
      entry["barrel"] = slot && slot->HasBarrel();
      Json coins = Json::array();
      // Coins keep their stack order. A piece that is gone is left out, while one without data
      // appears as "?".
      if (const CoinStack* stack = field.StackAt({x, y}))
        for (auto& coin : *stack)
          if (const Coin* piece = coin.Get()) coins.push_back(piece->Data() ? piece->Data()->Id() : "?");
      entry["coins"] = std::move(coins);
      slots.push_back(std::move(entry));
    }
  }
  out["slots"] = std::move(slots);
  return out;
}

namespace {

// Takes its own copy, so sorting leaves the caller's list alone. An even count averages the middle
// two: 3, 5, 8, 10 gives 6.5.
double Median(std::vector<int> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

SimReport::Json SimReport::Games(const std::string& level, int games, int wins, std::vector<int> movesUsed,
                                 const std::vector<int>* movesToWin) {
  // The 90th percentile below indexes into this list, so it must be sorted first.
  std::sort(movesUsed.begin(), movesUsed.end());
  auto p90 = [&]() -> int {
    if (movesUsed.empty()) return 0;
    // Adding 99 before dividing rounds up in whole numbers: 15 games give 1449 / 100 = 14, the
    // 14th smallest value.
    const size_t rank = static_cast<size_t>((90 * movesUsed.size() + 99) / 100);  // nearest rank
    return movesUsed[std::max<size_t>(rank, 1) - 1];
  };
  Json result;
  result["level"] = level;
  result["games"] = games;
  result["wins"] = wins;
  result["win_rate"] = games > 0 ? static_cast<double>(wins) / games : 0.0;
  result["moves_used"] = {{"median", Median(movesUsed)}, {"p90", p90()}};
  // Left out entirely when no list is passed. An empty list gives a null median, which can't be
  // mistaken for a win in zero moves.
  if (movesToWin) result["moves_to_win"] = {{"median", movesToWin->empty() ? Json(nullptr) : Json(Median(*movesToWin))}};
  return result;
}

}  // namespace mf
