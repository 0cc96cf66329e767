#include "game/sim/RulesLevel.hpp"

#include <algorithm>

#include "game/content/CoinData.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/MovesTracker.hpp"

namespace mf {

KindId RulesLevel::Add(FieldSetup& setup, const CoinData* data) {
  if (!data) return NoKind;
  if (auto it = _ids.find(data); it != _ids.end()) return it->second;
  const KindId id = setup.AddKind({data->Id(), data->Type(), data->Denomination(), data->NeededForEvolution(), NoKind,
                                   data->ObstacleType(), data->Health()});
  _ids.emplace(data, id);
  _data.push_back(data);
  // After the id is known, so that a chain of kinds ends even if it loops.
  const KindId next = Add(setup, data->EvolveTo());
  setup.Kinds[static_cast<size_t>(id)].EvolveTo = next;
  return id;
}

RulesLevel RulesLevel::FromLevel(const LevelFile& file, const CoinData* barrelShard) {
  RulesLevel level;
  auto setup = std::make_shared<FieldSetup>();
  const FieldDesign& design = file.Field;
  setup->Columns = design.Columns;
  setup->Rows = design.Rows;
  setup->MaxCoinsInStack = design.MaxCoinsInStack;
  setup->MaxObstaclesOnField = design.MaxObstaclesOnField;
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
  for (const LevelGoal& goal : file.Goals) {
    GoalSetup out{goal.Type, NoKind, goal.Amount()};
    if (goal.Type == GoalType::Evolution) out.Target = level.Add(*setup, goal.EvolutionTarget);
    if (goal.Type == GoalType::UniqueCoinDestruction) out.Target = level.Add(*setup, goal.UniqueCoinTarget);
    setup->Goals.push_back(out);
  }
  setup->Moves = file.Moves;
  setup->MovesUnlimited = file.MovesUnlimited;
  setup->BuildNeighbours();
  level._setup = std::move(setup);
  return level;
}

KindId RulesLevel::KindOf(const CoinData* data) const {
  auto it = _ids.find(data);
  return it == _ids.end() ? NoKind : it->second;
}

const CoinData* RulesLevel::DataOf(KindId kind) const {
  return kind < 0 || static_cast<size_t>(kind) >= _data.size() ? nullptr : _data[static_cast<size_t>(kind)];
}

FieldState RulesLevel::Snapshot(const PlayingField& field, const Level& level, const MovesTracker& tracker) const {
  FieldState state = FieldState::Blank(_setup);
  const FieldSetup& setup = *_setup;
  for (int x = 0; x < setup.Columns; ++x)
    for (int y = 0; y < setup.Rows; ++y) {
      const FieldSlot* slot = field.SlotAt({x, y});
      if (!slot) continue;
      SlotState& s = state.Slot({x, y});
      s.Void = slot->IsVoid();
      s.CoveredInIce = slot->CoveredInIce();
      s.IceHealth = slot->IceHealth();
      s.Locked = slot->Locked();
      s.LockHealth = slot->LockHealth();
      s.HasBarrel = slot->HasBarrel();
      state.UsedSpawnConfigs[static_cast<size_t>(setup.Index({x, y}))] = field.UsedSpawnConfigs({x, y});
    }
  for (const auto& [c, stack] : field.CoordsToCoins()) {
    PieceStack& out = state.EnsureStack(c);
    for (const ObjectRef<Coin>& ref : stack) {
      const Coin* coin = ref.Get();
      const KindId kind = coin ? KindOf(coin->Data()) : NoKind;
      if (kind == NoKind) continue;
      out.push_back({kind, static_cast<int16_t>(coin->CurrentHealth())});
    }
  }
  for (const CoinData* data : field.UniqueCoinDatasPresentInGoals())
    if (KindId k = KindOf(data); k != NoKind) state.UniqueKindsInGoals[static_cast<size_t>(k)] = 1;
  for (const CoinData* data : field.BannedForSpawnUniqueCoinDatas())
    if (KindId k = KindOf(data); k != NoKind) state.BannedUniqueKinds[static_cast<size_t>(k)] = 1;
  for (const auto& [type, amount] : field.ObstaclesToAmountOnField()) {
    state.ObstacleCounted[static_cast<size_t>(type)] = true;
    state.Obstacles[static_cast<size_t>(type)] = amount;
  }
  const std::vector<LevelGoal>& goals = level.Goals();
  for (size_t g = 0; g < goals.size() && g < state.GoalProgress.size(); ++g) {
    state.GoalProgress[g] = level.GoalProgress(goals[g]);
    state.GoalOpen[g] = level.IsGoalOpen(goals[g]) ? 1 : 0;
  }
  state.WillDestroyCoins = field.WillDestroyCoins();
  state.MovesPerformed = field.MovesPerformed();
  state.MovesLeft = tracker.MovesLeft();
  state.Won = level.CompleteWithVictory();
  state.LowestReachableRowIndex = field.LowestReachableRowIndex();
  return state;
}

}  // namespace mf
