// Spawning: building the field's maps, filling slots from the spawn configurations, the
// unique-coin rules and the weighted table, and keeping the obstacle counts.
#include <algorithm>
#include <numeric>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Random.hpp"
#include "game/common/IEnumerableExtensions.hpp"
#include "game/common/ListExtensions.hpp"
#include "game/content/CoinData.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldGoals.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"

namespace mf {

void PlayingField::Spawn() {
  _coordsToCoins.Reset(_design.Columns, _design.Rows);
  _coordsToSlots.Reset(_design.Columns, _design.Rows);
  _coordsToUsedSpawnConfigs.Reset(_design.Columns, _design.Rows);
  _uniqueCoinDatasPresentInGoals.clear();
  _bannedForSpawnUniqueCoinDatas.clear();
  _obstaclesToAmountOnField.clear();
  if (!_level) SetLevel(Owner().GetComponentInParent<FieldGoals>());

  if (FieldGoals* level = GetLevel())
    for (const CoinsWithProbability& entry : _design.UniqueCoins)
      if (entry.Data && level->HasGoalForUniqueCoin(entry.Data)) _uniqueCoinDatasPresentInGoals.insert(entry.Data);

  std::vector<GridCoords> toFill;
  for (int x = 0; x < _design.Columns; ++x) {
    for (int y = 0; y < _design.Rows; ++y) {
      const GridCoords c{x, y};
      Cell& cell = _design.At(x, y);
      FieldSlot* slot = cell.Slot.Get();
      if (!slot) continue;
      slot->Initialize(c);
      _coordsToSlots[c] = slot;
      slot->Hide();
      if (slot->IsVoid()) continue;
      if (slot->CoveredInIce()) {
        ++_obstaclesToAmountOnField[ObstacleType::Ice];
      } else if (slot->Locked()) {
        ++_obstaclesToAmountOnField[ObstacleType::Lock];
      } else if (slot->HasBarrel()) {
        ++_obstaclesToAmountOnField[ObstacleType::Barrel];
      } else if (cell.HasUniqueCoin && cell.UniqueCoinData) {
        Coin* coin = slot->Owner().GetComponentInChildren<Coin>(true);
        if (!coin) coin = FieldPieces::CreateCoin(slot->Owner(), cell.UniqueCoinData);
        coin->Initialize(cell.UniqueCoinData);
        coin->Hide();
        CoinStack& stack = StackOf(c);
        stack.clear();
        stack.push_back(coin);
        coin->GetTransform().SetLocalPosition({0.f, _design.CoinYOffset, 0.f});
        ++_obstaclesToAmountOnField[cell.UniqueCoinData->ObstacleType()];
      } else {
        toFill.push_back(c);
      }
    }
  }

  const std::vector<bool> allowObstacles = ChooseObstacleSlots(toFill.size());
  for (size_t i = 0; i < toFill.size(); ++i) {
    FillSlot(toFill[i], allowObstacles[i]);
    const CoinStack& stack = *_coordsToCoins.Find(toFill[i]);
    for (auto& coin : stack)
      if (Coin* piece = coin.Get()) piece->Hide();
    if (FieldSlot* slot = SlotAt(toFill[i])) slot->UpdateWithNewContent(static_cast<int>(stack.size()));
  }

  _lowestReachableRowIndex = _design.Rows;
  for (auto& [c, stack] : _coordsToCoins) _lowestReachableRowIndex = std::min(_lowestReachableRowIndex, c.y);
  if (_coordsToCoins.Empty()) _lowestReachableRowIndex = 0;
}

int PlayingField::ObstaclesPresent() const {
  int sum = 0;
  for (auto& [type, amount] : _obstaclesToAmountOnField) sum += amount;
  return sum;
}

std::vector<bool> PlayingField::ChooseObstacleSlots(size_t count) const {
  std::vector<bool> allowed(count, false);
  const int room = _design.MaxObstaclesOnField - ObstaclesPresent();
  // The random order is drawn even when there is no room, so that the draws that follow do
  // not depend on the obstacle count.
  std::vector<size_t> indices(count);
  for (size_t i = 0; i < count; ++i) indices[i] = i;
  const std::vector<size_t> order = IEnumerableExtensions::Shuffle(indices);
  for (int i = 0; i < room && static_cast<size_t>(i) < count; ++i) allowed[order[static_cast<size_t>(i)]] = true;
  return allowed;
}

void PlayingField::FillSlot(GridCoords coords, bool allowObstacleSpawn) {
  if (TrySpawnCoinFromConfigs(coords)) return;
  const int total = Random::RandomInt(1, _design.MaxCoinsInStack + 1);
  for (int i = 0; i < total; ++i) TrySpawnSingleCoin(coords, total, allowObstacleSpawn);
}

bool PlayingField::TrySpawnCoinFromConfigs(GridCoords coords) {
  CoinStack& stack = StackOf(coords);
  if (!stack.empty()) return false;
  const Cell& cell = _design.At(coords.x, coords.y);
  // A cell designed with an obstacle never uses its configuration, also once it is gone.
  if (!cell.CanUseSpawnConfig()) return false;
  int32_t& used = _coordsToUsedSpawnConfigs[coords];
  const auto& sequence = cell.CoinsSpawnConfig.OrderedSequence;
  if (used >= static_cast<int32_t>(sequence.size())) return false;
  const StackedCoinsToSpawn& entry = sequence[static_cast<size_t>(used)];
  ++used;
  for (const CoinData* kind : entry.StackedCoins)
    if (kind) SpawnSingleCoin(coords, kind);
  return true;
}

void PlayingField::TrySpawnSingleCoin(GridCoords coords, int totalCoinsToSpawn, bool allowObstacleSpawn) {
  StackOf(coords);
  UpdateBannedUniqueCoins();
  const CoinStack& stack = *_coordsToCoins.Find(coords);
  // An escapable coin always stays alone on its slot.
  if (!stack.empty() && !_design.UniqueCoins.empty()) {
    Coin* top = stack.back().Get();
    if (top && top->Data() && top->Data()->Type() == CoinType::Escapable) return;
  }
  if (TrySpawnEscapable(coords, stack, allowObstacleSpawn)) return;
  if (TrySpawnBreakable(coords, stack, totalCoinsToSpawn, allowObstacleSpawn)) return;

  float total = 0.f;
  for (const CoinsWithProbability& entry : _design.CommonCoins) total += entry.Probability;
  if (_design.CommonCoins.empty()) return;
  const float r = Random::RandomFloat(0.f, total);
  float running = 0.f;
  for (const CoinsWithProbability& entry : _design.CommonCoins) {
    running += entry.Probability;
    if (r <= running) {
      SpawnSingleCoin(coords, entry.Data);
      return;
    }
  }
  // Rounding can leave r a hair above the last running sum: it belongs to the last entry.
  SpawnSingleCoin(coords, _design.CommonCoins.back().Data);
}

bool PlayingField::UniqueGoalLeft(const CoinData* kind) const {
  FieldGoals* level = GetLevel();
  if (!level || !level->HasGoalForUniqueCoin(kind)) return false;
  auto it = _obstaclesToAmountOnField.find(kind->ObstacleType());
  if (it == _obstaclesToAmountOnField.end()) return true;
  return level->LeftGoalsAmountForUniqueCoin(kind) - _willDestroyCoins - it->second > 0;
}

bool PlayingField::TrySpawnEscapable(GridCoords coords, const CoinStack& stack, bool allowObstacleSpawn) {
  if (!allowObstacleSpawn || !stack.empty()) return false;
  bool anyEscapable = false;
  for (const CoinsWithProbability& entry : _design.UniqueCoins)
    anyEscapable |= entry.Data && entry.Data->Type() == CoinType::Escapable;
  if (!anyEscapable) return false;
  if (coords.y == 0) return false;
  FieldSlot* below = SlotAt({coords.x, coords.y - 1});
  if (!below || below->IsVoid()) return false;
  const CoinsWithProbability* chosen = nullptr;
  float candidatesWeight = 0.f;
  for (const CoinsWithProbability& entry : _design.UniqueCoins) {
    if (!entry.Data || entry.Data->Type() != CoinType::Escapable) continue;
    if (_bannedForSpawnUniqueCoinDatas.count(entry.Data)) continue;
    if (!chosen) chosen = &entry;
    candidatesWeight += entry.Probability;
  }
  if (!chosen || !UniqueGoalLeft(chosen->Data)) return false;
  const float r = Random::RandomFloat(0.f, std::max(candidatesWeight, 100.f));
  if (!(r < chosen->Probability)) return false;
  SpawnSingleCoin(coords, chosen->Data);
  return true;
}

bool PlayingField::TrySpawnBreakable(GridCoords coords, const CoinStack& stack, int totalCoinsToSpawn,
                                     bool allowObstacleSpawn) {
  if (!allowObstacleSpawn) return false;
  const int n = static_cast<int>(stack.size());
  bool position = n + 1 == totalCoinsToSpawn;
  if (!position && n + 2 == totalCoinsToSpawn) position = Random::RandomInt(0, 2) == 1;
  if (!position) return false;
  bool anyBreakable = false;
  for (const CoinsWithProbability& entry : _design.UniqueCoins)
    anyBreakable |= entry.Data && entry.Data->Type() == CoinType::Breakable;
  if (!anyBreakable) return false;
  for (auto& coin : stack) {
    const Coin* piece = coin.Get();
    if (!piece || !piece->Data() || piece->Data()->Type() != CoinType::Mergeable) return false;
  }
  const CoinsWithProbability* chosen = nullptr;
  for (const CoinsWithProbability& entry : _design.UniqueCoins) {
    if (!entry.Data || entry.Data->Type() != CoinType::Breakable) continue;
    if (_bannedForSpawnUniqueCoinDatas.count(entry.Data)) continue;
    chosen = &entry;
    break;
  }
  if (!chosen || !UniqueGoalLeft(chosen->Data)) return false;
  SpawnSingleCoin(coords, chosen->Data);
  return true;
}

void PlayingField::UpdateBannedUniqueCoins() {
  FieldGoals* level = GetLevel();
  for (auto it = _uniqueCoinDatasPresentInGoals.begin(); it != _uniqueCoinDatasPresentInGoals.end();) {
    if (!level || !level->HasGoalForUniqueCoin(*it)) {
      _bannedForSpawnUniqueCoinDatas.insert(*it);
      it = _uniqueCoinDatasPresentInGoals.erase(it);
    } else {
      ++it;
    }
  }
}

Coin* PlayingField::SpawnSingleCoin(GridCoords coords, const CoinData* coinData) {
  FieldSlot* slot = SlotAt(coords);
  if (!slot || !coinData) return nullptr;
  CoinStack& stack = StackOf(coords);
  Coin* coin = FieldPieces::CreateCoin(slot->Owner(), coinData);
  coin->GetTransform().SetLocalPosition({0.f, _design.CoinYOffset * static_cast<float>(stack.size() + 1), 0.f});
  coin->Initialize(coinData);
  stack.push_back(coin);
  if (coinData->Type() != CoinType::Mergeable) ++_obstaclesToAmountOnField[coinData->ObstacleType()];
  return coin;
}

void PlayingField::UpdateObstacles(ObstacleType type, bool add) {
  auto it = _obstaclesToAmountOnField.find(type);
  if (it == _obstaclesToAmountOnField.end()) it = _obstaclesToAmountOnField.emplace(type, 0).first;
  it->second += add ? 1 : -1;
}

void PlayingField::RecalculateObstacles() {
  _obstaclesToAmountOnField.clear();
  for (int x = 0; x < _design.Columns; ++x) {
    for (int y = 0; y < _design.Rows; ++y) {
      FieldSlot* slot = SlotAt({x, y});
      if (!slot || slot->IsVoid()) continue;
      if (slot->Locked()) {
        ++_obstaclesToAmountOnField[ObstacleType::Lock];
      } else if (slot->HasBarrel()) {
        ++_obstaclesToAmountOnField[ObstacleType::Barrel];
      } else if (slot->CoveredInIce()) {
        ++_obstaclesToAmountOnField[ObstacleType::Ice];
      } else if (const CoinStack* stack = StackAt({x, y})) {
        for (auto& coin : *stack) {
          const Coin* piece = coin.Get();
          if (piece && piece->Data() && piece->Data()->Type() != CoinType::Mergeable)
            ++_obstaclesToAmountOnField[piece->Data()->ObstacleType()];
        }
      }
    }
  }
}

}  // namespace mf
