// Spawning: the rules fill the field (spawn configurations, unique coins within their caps,
// the weighted table) and keep the obstacle counts; the field makes the coin pieces.
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/content/CoinData.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldGoals.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/FieldRules.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/GameRandom.hpp"
#include "game/field/PlayingField.hpp"
#include "game/field/CoinPool.hpp"
#include "game/rules/FieldSpawning.hpp"

namespace mf {

void PlayingField::Spawn() {
  _coordsToCoins.Reset(_design.Columns, _design.Rows);
  _coordsToSlots.Reset(_design.Columns, _design.Rows);
  ++_slotsRevision;
  _coordsToUsedSpawnConfigs.Reset(_design.Columns, _design.Rows);
  _uniqueCoinDatasPresentInGoals.clear();
  _bannedForSpawnUniqueCoinDatas.clear();
  _obstaclesToAmountOnField.clear();
  if (!_level) SetLevel(Owner().GetComponentInParent<FieldGoals>());
  // Rules builds them again on its next call, so this must come before RulesState below.
  _rules = nullptr;  // the level's goals and budget may be new

  // Slots are registered before RulesState, which copies their ice, lock and barrel data. Cells
  // without a slot object stay out of the map.
  for (int x = 0; x < _design.Columns; ++x)
    for (int y = 0; y < _design.Rows; ++y) {
      FieldSlot* slot = _design.At(x, y).Slot.Get();
      if (!slot) continue;
      slot->Initialize({x, y});
      _coordsToSlots[{x, y}] = slot;
      slot->Hide();
    }

  // The rules fill the field; the field makes the coin pieces, hidden until it appears.
  FieldState state = RulesState();
  // Only the slot data is wanted from this state; its stacks are emptied so that spawning starts
  // from bare cells.
  state.StackOrder.clear();
  for (PieceStack& stack : state.Stacks) stack.clear();
  for (SlotState& slot : state.Slots) slot.HasStack = false;
  GameRandom random;
  TurnResult result;
  FieldSpawning::SpawnOnto(state, random, &result);
  const FieldRules& rules = Rules();
  std::vector<GridCoords> filled;
  for (const TurnStep& step : result.Steps) {
    if (step.Kind == TurnStepKind::Refilled) {
      // Called for its side effect: the cell gets a stack entry even if no coin follows, and the
      // loop over filled dereferences the result of Find.
      StackOf(step.At);
      filled.push_back(step.At);
    } else if (step.Kind == TurnStepKind::Spawned && step.Amount == 1) {
      // A designed unique coin: the piece placed inside the slot object, when there is one.
      const CoinData* data = rules.DataOf(step.Coin);
      FieldSlot* slot = SlotAt(step.At);
      Coin* coin = slot->Owner().GetComponentInChildren<Coin>(true);
      if (!coin) coin = Pool().Take(slot->Owner(), data);
      coin->Initialize(data);
      coin->Hide();
      // The designed coin stands alone in its stack, one CoinYOffset up, just where
      // PlaceCoinObject puts the first coin of an empty stack.
      CoinStack& stack = StackOf(step.At);
      stack.clear();
      stack.push_back(coin);
      coin->GetTransform().SetLocalPosition({0.f, _design.CoinYOffset, 0.f});
    } else if (step.Kind == TurnStepKind::Spawned) {
      PlaceCoinObject(step.At, rules.DataOf(step.Coin));
    }
  }
  AdoptRulesCounts(state);
  // PlaceCoinObject does not hide what it makes, so that happens here, once the stacks are
  // complete and each slot can be given its final count.
  for (GridCoords c : filled) {
    const CoinStack& stack = *_coordsToCoins.Find(c);
    for (auto& coin : stack)
      if (Coin* piece = coin.Get()) piece->Hide();
    if (FieldSlot* slot = SlotAt(c)) slot->UpdateWithNewContent(static_cast<int>(stack.size()));
  }
  // Copied separately, because AdoptRulesCounts does not take this value back.
  _lowestReachableRowIndex = state.LowestReachableRowIndex;
}

int PlayingField::ObstaclesPresent() const {
  int sum = 0;
  for (auto& [type, amount] : _obstaclesToAmountOnField) sum += amount;
  return sum;
}

void PlayingField::TrySpawnSingleCoin(GridCoords coords, int totalCoinsToSpawn, bool allowObstacleSpawn) {
  if (!SlotAt(coords)) return;
  FieldState state = RulesState();
  GameRandom random;
  TurnResult result;
  FieldSpawning::TrySpawnSingleCoin(state, coords, totalCoinsToSpawn, allowObstacleSpawn, random, &result);
  // Leaves a stack entry for the cell even when the rules decide to spawn nothing.
  StackOf(coords);
  const FieldRules& rules = Rules();
  for (const TurnStep& step : result.Steps)
    if (step.Kind == TurnStepKind::Spawned) PlaceCoinObject(step.At, rules.DataOf(step.Coin));
  AdoptRulesCounts(state);
}

Coin* PlayingField::SpawnSingleCoin(GridCoords coords, const CoinData* coinData) {
  Coin* coin = PlaceCoinObject(coords, coinData);
  // No rules step counted this coin, so an obstacle is counted here. A null coin, from a missing
  // slot or kind, stops the test before coinData is read.
  if (coin && coinData->Type() != CoinType::Mergeable) UpdateObstacles(coinData->ObstacleType(), true);
  return coin;
}

void PlayingField::UpdateObstacles(ObstacleType type, bool add) {
  auto it = _obstaclesToAmountOnField.find(type);
  // The first obstacle of a type starts from 0 and so becomes 1.
  if (it == _obstaclesToAmountOnField.end()) it = _obstaclesToAmountOnField.emplace(type, 0).first;
  it->second += add ? 1 : -1;
}

void PlayingField::RecalculateObstacles() {
  // Counts afresh from the field instead of adjusting by one as UpdateObstacles does;
  // AdoptRulesCounts then replaces the whole map.
  FieldState state = RulesState();
  FieldSpawning::RecalculateObstacles(state);
  AdoptRulesCounts(state);
}

}  // namespace mf
