// Obstacle damage around an evolution: locks, ice, breakable coins on top of the
// neighbouring stacks and barrels (which throw shards), and the goal trails they send.
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/common/TransformExtensions.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/UniqueCoinsCollection.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldEffects.hpp"
#include "game/field/FieldFeedback.hpp"
#include "game/field/FieldGoals.hpp"
#include "game/field/FieldJuice.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"

namespace mf {

double PlayingField::DamageLocks(GridCoords coords, int damage) {
  std::vector<GridCoords> hit;
  float longest = 0.f;
  for (const NeighbourEntry& entry : _neighbours.Of(coords)) {
    if (entry.Blocked) continue;
    FieldSlot* slot = SlotAt(entry.Coords);
    if (!slot || !slot->Locked() || slot->IsVoid() || slot->CoveredInIce() || slot->HasBarrel()) continue;
    longest = std::max(longest, slot->DamageLock(damage));
    hit.push_back(entry.Coords);
  }
  const double now = Now();
  double end = now + longest;
  for (GridCoords c : hit) {
    FieldSlot* slot = SlotAt(c);
    if (slot->Locked()) continue;
    UpdateObstacles(ObstacleType::Lock, false);
    StackOf(c);
    FieldGoals* level = GetLevel();
    if (const LevelGoal* goal = level ? level->HasLockBreakGoal() : nullptr) {
      ObjectRef<PlayingField> self = this;
      StartGoalTrail(goal, slot->VfxSpawnPosition(), slot, [self] {
        if (PlayingField* f = self.Get()) f->LockDestroyedGoalEvent.Raise();
      });
      // The trail's flight replaces the damage's end: it is not the larger of the two.
      end = now + FieldJuice().CoinEvolution().TrailMovementDuration();
    }
  }
  return end;
}

double PlayingField::DamageSurroundingIce(GridCoords coords) {
  std::vector<GridCoords> hit;
  float longest = 0.f;
  for (const NeighbourEntry& entry : _neighbours.Of(coords)) {
    if (entry.Blocked) continue;
    FieldSlot* slot = SlotAt(entry.Coords);
    if (!slot || !slot->CoveredInIce() || slot->IsVoid() || slot->Locked() || slot->HasBarrel()) continue;
    longest = std::max(longest, slot->DamageIce());
    if (slot->CoveredInIce()) FieldFeedback::PlaySound(*this, FieldJuice().InteractionSounds().DamageIceSound());
    hit.push_back(entry.Coords);
  }
  const double now = Now();
  double end = now + longest;
  for (GridCoords c : hit) {
    FieldSlot* slot = SlotAt(c);
    if (slot->CoveredInIce()) continue;
    UpdateObstacles(ObstacleType::Ice, false);
    StackOf(c);
    FieldGoals* level = GetLevel();
    if (const LevelGoal* goal = level ? level->HasIceBreakGoal() : nullptr) {
      ObjectRef<PlayingField> self = this;
      StartGoalTrail(goal, slot->VfxSpawnPosition(), slot, [self] {
        if (PlayingField* f = self.Get()) f->IceDestroyedGoalEvent.Raise();
      });
      end = now + FieldJuice().CoinEvolution().TrailMovementDuration();
    }
  }
  return end;
}

std::pair<double, float> PlayingField::DamageSurroundingBreakableCoins(GridCoords coords) {
  std::vector<GridCoords> destroyed;
  for (const NeighbourEntry& entry : _neighbours.Of(coords)) {
    if (entry.Blocked) continue;
    FieldSlot* slot = SlotAt(entry.Coords);
    if (!slot || slot->IsBlocked()) continue;
    Coin* top = TopCoin(entry.Coords);
    if (!top || !top->Data() || top->Data()->Type() != CoinType::Breakable) continue;
    if (top->Damage()) destroyed.push_back(entry.Coords);
  }
  const double now = Now();
  if (destroyed.empty()) return {now, 0.f};

  const JuiceSettings& juice = FieldJuice();
  const auto& unique = juice.UniqueCoins();
  const float bounce = unique.BounceBeforeDeathDuration();
  Sequence bounces = Sequence::Create().SetLink(Owner());
  for (GridCoords c : destroyed) {
    UpdateObstacles(ObstacleType::Wood, false);  // whatever the coin's own obstacle type
    CoinStack& stack = StackOf(c);
    ObjectRef<Coin> coin = stack.back();
    stack.pop_back();
    const CoinData* data = coin->Data();
    FieldSlot* slot = SlotAt(c);
    ObjectRef<PlayingField> self = this;
    bounces.Insert(0.f, TransformExtensions::ScaleNoise(coin->GetTransform(), glm::vec3(1.f),
                                                        unique.BounceBeforeDeathCurve(), bounce));
    bounces.InsertCallback(0.f, [self] {
      if (PlayingField* f = self.Get())
        FieldFeedback::PlaySound(*f, FieldJuice().InteractionSounds().BreakUniqueCoinsSound());
    });
    bounces.InsertCallback(bounce, [self, coin] {
      PlayingField* f = self.Get();
      Coin* piece = coin.Get();
      if (!f || !piece) return;
      FieldEffects::Spawn(FieldJuice().UniqueCoins().DeathVfx(), piece->VfxSpawnPosition(), &f->Owner());
      f->UniqueDestructionPerformed.Raise();
      f->GetWorld().Destroy(&piece->Owner());
    });
    FieldGoals* level = GetLevel();
    if (const LevelGoal* goal = level ? level->WillCompleteUniqueGoal(data) : nullptr) {
      StartGoalTrail(goal, coin->VfxSpawnPosition(), slot, [self, data] {
        if (PlayingField* f = self.Get()) f->UniqueCoinDestroyedGoalEvent.Raise(data);
      });
    }
  }
  return {now + juice.CoinEvolution().TrailMovementDuration(), bounce};
}

double PlayingField::DamageSurroundingBarrels(GridCoords coords) {
  std::vector<GridCoords> hit;
  float shardTime = 0.f;
  for (const NeighbourEntry& entry : _neighbours.Of(coords)) {
    if (entry.Blocked) continue;
    FieldSlot* slot = SlotAt(entry.Coords);
    if (!slot || !slot->HasBarrel() || slot->IsVoid() || slot->Locked() || slot->CoveredInIce()) continue;
    shardTime = std::max(shardTime, slot->DamageBarrel());
    hit.push_back(entry.Coords);
  }
  const double now = Now();
  for (GridCoords c : hit) {
    FieldSlot* slot = SlotAt(c);
    if (slot->HasBarrel()) continue;
    UpdateObstacles(ObstacleType::Barrel, false);
    StackOf(c);
    FieldGoals* level = GetLevel();
    if (const LevelGoal* goal = level ? level->HasBarrelBreakGoal() : nullptr) {
      ObjectRef<PlayingField> self = this;
      StartGoalTrail(goal, slot->VfxSpawnPosition(), slot, [self] {
        if (PlayingField* f = self.Get()) f->BarrelDestroyedGoalEvent.Raise();
      });
    }
  }
  Sequence shards = Sequence::Create().SetLink(Owner());
  float shardSpawnLength = 0.f;
  for (GridCoords c : hit) {
    for (const NeighbourEntry& entry : _neighbours.Of(c)) {
      Coin* shard = TrySpawningBarrelShards(entry);
      if (!shard) continue;
      shard->Hide();
      ObjectRef<Coin> shown = shard;
      shards.InsertCallback(shardTime, [shown] {
        if (Coin* s = shown.Get()) {
          s->Show();
          s->AnimateSpawn();
        }
      });
      shardSpawnLength = std::max(0.f, shard->SpawnAnimationLength());
    }
  }
  if (hit.empty()) return now;
  shards.AppendInterval(shardSpawnLength);
  return now + shards.Duration();
}

const CoinData* PlayingField::BarrelShardCoin() const {
  const SettingsFacade* facade = SettingsFacade::Instance();
  return facade ? facade->UniqueCoinsCollection().BarrelShardCoin() : nullptr;
}

Coin* PlayingField::TrySpawningBarrelShards(const NeighbourEntry& entry) {
  if (entry.Blocked) return nullptr;
  FieldSlot* slot = SlotAt(entry.Coords);
  if (!slot || slot->IsBlocked()) return nullptr;
  const CoinStack* stack = StackAt(entry.Coords);
  if (!stack) return nullptr;
  const CoinData* shard = BarrelShardCoin();
  if (!shard) return nullptr;
  if (!stack->empty()) {
    const Coin* top = stack->back().Get();
    if (top && top->Data() == shard) return nullptr;  // at most one shard, and none on a shard
  }
  return SpawnSingleCoin(entry.Coords, shard);
}

}  // namespace mf
