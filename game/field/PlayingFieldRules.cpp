// The rules' view of the field: a FieldState made from the slots, the coin objects, the
// counts and the level's goals, and taking back what a rules step counted.
#include <algorithm>

#include "engine/core/GameObject.hpp"

#include "game/content/CoinData.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/UniqueCoinsCollection.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldGoals.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/FieldRules.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/field/CoinPool.hpp"

namespace mf {

namespace {

bool SameGoals(const FieldSetup& setup, const std::vector<LevelGoal>& goals) {
  if (setup.Goals.size() != goals.size()) return false;
  for (size_t g = 0; g < goals.size(); ++g) {
    const GoalSetup& have = setup.Goals[g];
    const LevelGoal& want = goals[g];
    const CoinData* target = want.Type == GoalType::Evolution               ? want.EvolutionTarget
                             : want.Type == GoalType::UniqueCoinDestruction ? want.UniqueCoinTarget
                                                                            : nullptr;
    if (have.Type != want.Type || have.Amount != want.Amount()) return false;
    if ((have.Target == NoKind) != (target == nullptr)) return false;
    if (target && setup.Kinds[static_cast<size_t>(have.Target)].Id != target->Id()) return false;
  }
  return true;
}

}  // namespace

const FieldRules& PlayingField::Rules() const { return Rules(true); }

const FieldRules& PlayingField::Rules(bool checkKinds) const {
  // Every kind on the field must have an id (a picture may place kinds the design never
  // names), and the goals must be the level's (a test may set them late).
  const FieldGoals* level = GetLevel();
  static const std::vector<LevelGoal> noGoals;
  const std::vector<LevelGoal>& goals = level ? level->Goals() : noGoals;
  bool known = _rules != nullptr && SameGoals(*_rules->Setup(), goals);
  for (auto it = _coordsToCoins.begin(); checkKinds && known && it != _coordsToCoins.end(); ++it)
    for (const ObjectRef<Coin>& coin : it->second)
      if (const Coin* piece = coin.Get(); piece && piece->Data() && _rules->KindOf(piece->Data()) == NoKind) {
        known = false;
        break;
      }
  if (!known) {
    std::vector<const CoinData*> extra;
    for (const auto& [c, stack] : _coordsToCoins)
      for (const ObjectRef<Coin>& coin : stack)
        if (const Coin* piece = coin.Get(); piece && piece->Data()) extra.push_back(piece->Data());
    const SettingsFacade* facade = SettingsFacade::Instance();
    // The field does not keep the moves budget (the moves tracker does): the view counts
    // none, and a planner that cares sets MovesLeft from the tracker.
    _rules = FieldRules::Build(_design, goals, -1, false,
                               facade ? facade->UniqueCoinsCollection().BarrelShardCoin() : nullptr, extra);
  }
  return *_rules;
}

FieldState PlayingField::RulesState() const {
  // The kinds are checked on the way through the stacks below: one walk instead of two.
  const FieldRules& rules = Rules(false);
  FieldState state = FieldState::Blank(rules.Setup());
  const FieldSetup& setup = *rules.Setup();
  for (int x = 0; x < setup.Columns; ++x)
    for (int y = 0; y < setup.Rows; ++y) {
      const FieldSlot* slot = SlotAt({x, y});
      if (!slot) continue;
      SlotState& s = state.Slot({x, y});
      s.Void = slot->IsVoid();
      s.CoveredInIce = slot->CoveredInIce();
      s.IceHealth = slot->IceHealth();
      s.Locked = slot->Locked();
      s.LockHealth = slot->LockHealth();
      s.HasBarrel = slot->HasBarrel();
      state.UsedSpawnConfigs[static_cast<size_t>(setup.Index({x, y}))] = UsedSpawnConfigs({x, y});
    }
  for (const auto& [c, stack] : _coordsToCoins) {
    PieceStack& out = state.EnsureStack(c);
    for (const ObjectRef<Coin>& ref : stack) {
      const Coin* coin = ref.Get();
      const KindId kind = coin ? rules.KindOf(coin->Data()) : NoKind;
      if (kind != NoKind) {
        out.push_back({kind, static_cast<int16_t>(coin->CurrentHealth())});
      } else if (coin && coin->Data()) {
        Rules(true);  // a kind the rules do not know yet: they are made again with it
        return RulesState();
      }
    }
  }
  for (const CoinData* data : _uniqueCoinDatasPresentInGoals)
    if (KindId k = rules.KindOf(data); k != NoKind) state.UniqueKindsInGoals[static_cast<size_t>(k)] = 1;
  for (const CoinData* data : _bannedForSpawnUniqueCoinDatas)
    if (KindId k = rules.KindOf(data); k != NoKind) state.BannedUniqueKinds[static_cast<size_t>(k)] = 1;
  for (const auto& [type, amount] : _obstaclesToAmountOnField) {
    state.ObstacleCounted[static_cast<size_t>(type)] = true;
    state.Obstacles[static_cast<size_t>(type)] = amount;
  }
  // The goals as the level counts them: a trail in flight has not counted yet.
  if (const FieldGoals* level = GetLevel()) {
    const std::vector<LevelGoal>& goals = level->Goals();
    for (size_t g = 0; g < goals.size() && g < state.GoalProgress.size(); ++g) {
      state.GoalProgress[g] = level->GoalProgress(goals[g]);
      state.GoalOpen[g] = level->IsGoalOpen(goals[g]) ? 1 : 0;
    }
    state.Won = level->CompleteWithVictory();
  }
  state.WillDestroyCoins = _willDestroyCoins;
  state.MovesPerformed = _movesPerformed;
  state.LowestReachableRowIndex = _lowestReachableRowIndex;
  return state;
}

void PlayingField::AdoptRulesCounts(const FieldState& state) {
  const FieldRules& rules = *_rules;
  _obstaclesToAmountOnField.clear();
  for (size_t t = 0; t < state.Obstacles.size(); ++t)
    if (state.ObstacleCounted[t]) _obstaclesToAmountOnField[static_cast<ObstacleType>(t)] = state.Obstacles[t];
  const FieldSetup& setup = state.Design();
  for (int x = 0; x < setup.Columns; ++x)
    for (int y = 0; y < setup.Rows; ++y) {
      const int32_t used = state.UsedSpawnConfigs[static_cast<size_t>(setup.Index({x, y}))];
      if (used != UsedSpawnConfigs({x, y})) _coordsToUsedSpawnConfigs[{x, y}] = used;
    }
  _bannedForSpawnUniqueCoinDatas.clear();
  _uniqueCoinDatasPresentInGoals.clear();
  for (size_t k = 0; k < state.BannedUniqueKinds.size(); ++k) {
    const CoinData* data = rules.DataOf(static_cast<KindId>(k));
    if (state.BannedUniqueKinds[k]) _bannedForSpawnUniqueCoinDatas.insert(data);
    if (state.UniqueKindsInGoals[k]) _uniqueCoinDatasPresentInGoals.insert(data);
  }
  _willDestroyCoins = state.WillDestroyCoins;
}

Coin* PlayingField::PlaceCoinObject(GridCoords coords, const CoinData* kind) {
  FieldSlot* slot = SlotAt(coords);
  if (!slot || !kind) return nullptr;
  CoinStack& stack = StackOf(coords);
  Coin* coin = Pool().Take(slot->Owner(), kind);
  coin->GetTransform().SetLocalPosition({0.f, _design.CoinYOffset * static_cast<float>(stack.size() + 1), 0.f});
  coin->Initialize(kind);
  stack.push_back(coin);
  return coin;
}

}  // namespace mf
