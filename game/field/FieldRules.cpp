/*
 * Turns a level's design, goals and move budget into the setup the rules read, replacing pointers
 * to coin kinds with small ids. Build fills the setup step by step, and wherever it meets a kind
 * it goes through Add, which gives a new id on first sight and the known one afterwards. The
 * finished setup is then kept as const, and KindOf and DataOf translate between kinds and ids.
 */
#include "game/field/FieldRules.hpp"

#include <algorithm>

#include "game/content/CoinData.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/field/FieldDesign.hpp"

namespace mf {

KindId FieldRules::Add(FieldSetup& setup, const CoinData* data) {
  if (!data) return NoKind;
  if (const KindId known = KindOf(data); known != NoKind) return known;
  const KindId id = setup.AddKind({data->Id(), data->Type(), data->Denomination(), data->NeededForEvolution(), NoKind,
                                   data->ObstacleType(), data->Health()});
  _ids.emplace_back(data, id);
  // DataOf uses the id as an index into this list, so the push has to keep step with the ids
  // AddKind hands out.
  _data.push_back(data);
  // After the id is known, so that a chain of kinds ends even if it loops.
  const KindId next = Add(setup, data->EvolveTo());
  // Looked up again by id, because the nested Add may have appended further kinds to the setup
  // since this one went in.
  setup.Kinds[static_cast<size_t>(id)].EvolveTo = next;
  return id;
}

std::shared_ptr<const FieldRules> FieldRules::Build(const FieldDesign& design, const std::vector<LevelGoal>& goals,
                                                     int32_t moves, bool movesUnlimited, const CoinData* barrelShard,
                                                     const std::vector<const CoinData*>& extraKinds) {
  auto rules = std::make_shared<FieldRules>();
  FieldRules& level = *rules;
  auto setup = std::make_shared<FieldSetup>();
  setup->Columns = design.Columns;
  setup->Rows = design.Rows;
  setup->MaxCoinsInStack = design.MaxCoinsInStack;
  setup->MaxObstaclesOnField = design.MaxObstaclesOnField;
  // Ids follow the order of first meeting, evolutions included: if the first entry is A, which
  // evolves to B, then A is 0 and B is 1 before the second entry is read.
  for (const CoinsWithProbability& entry : design.CommonCoins)
    setup->CommonCoins.push_back({level.Add(*setup, entry.Data), entry.Probability});
  for (const CoinsWithProbability& entry : design.UniqueCoins)
    setup->UniqueCoins.push_back({level.Add(*setup, entry.Data), entry.Probability});
  setup->Cells.resize(static_cast<size_t>(setup->CellCount()));
  for (int x = 0; x < design.Columns; ++x)
    for (int y = 0; y < design.Rows; ++y) {
      const Cell& cell = design.At(x, y);
      CellSetup& out = setup->Cells[static_cast<size_t>(setup->Index({x, y}))];
      // The slot's own values, as the field's slots take them from their cells.
      out.Void = cell.Void;
      // The flag decides and the count follows: an iced cell with 0 stages gets 1, and a cell
      // without ice gets 0 even if its design says 3.
      out.IceStages = cell.CoveredInIce ? std::max(1, cell.IceStages) : 0;
      out.AmountForUnlock = cell.Locked ? std::max(1, cell.AmountForUnlock) : 0;
      out.HasBarrel = cell.HasBarrel;
      if (cell.HasUniqueCoin) out.UniqueCoin = level.Add(*setup, cell.UniqueCoinData);
      for (const StackedCoinsToSpawn& entry : cell.CoinsSpawnConfig.OrderedSequence) {
        std::vector<KindId> kinds;
        for (const CoinData* kind : entry.StackedCoins) kinds.push_back(level.Add(*setup, kind));
        out.SpawnSequence.push_back(std::move(kinds));
      }
    }
  setup->BarrelShard = level.Add(*setup, barrelShard);
  for (const CoinData* kind : extraKinds) level.Add(*setup, kind);
  for (const LevelGoal& goal : goals) {
    GoalSetup out{goal.Type, NoKind, goal.Amount()};
    if (goal.Type == GoalType::Evolution) out.Target = level.Add(*setup, goal.EvolutionTarget);
    if (goal.Type == GoalType::UniqueCoinDestruction) out.Target = level.Add(*setup, goal.UniqueCoinTarget);
    setup->Goals.push_back(out);
  }
  setup->Moves = moves;
  setup->MovesUnlimited = movesUnlimited;
  setup->BuildNeighbours();
  level._setup = std::move(setup);
  return rules;
}

KindId FieldRules::KindOf(const CoinData* data) const {
  // Null is never in the list, since Add turns it away, so asking for it gives NoKind.
  for (const auto& [known, id] : _ids)
    if (known == data) return id;
  return NoKind;
}

const CoinData* FieldRules::DataOf(KindId kind) const {
  return kind < 0 || static_cast<size_t>(kind) >= _data.size() ? nullptr : _data[static_cast<size_t>(kind)];
}

}  // namespace mf
