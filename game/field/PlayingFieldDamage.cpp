// Obstacle damage around an evolution as the rules decide it: locks, ice, breakable coins
// on top of the neighbouring stacks and barrels (which throw shards), and their goal trails.
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/common/TransformExtensions.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/UniqueCoinsCollection.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldEffects.hpp"
#include "game/field/FieldFeedback.hpp"
#include "game/field/FieldGoals.hpp"
#include "game/field/FieldJuice.hpp"
#include "game/field/FieldRules.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/field/CoinPool.hpp"
#include "game/rules/FieldDamage.hpp"

namespace mf {

namespace {

// The goal a rules step sent its trail for, as the level keeps it (null without a level).
const LevelGoal* GoalOf(const FieldGoals* level, const TurnStep& step) {
  // Null covers a missing level, a negative index and one past the end of the goals.
  if (!level || step.Goal < 0 || static_cast<size_t>(step.Goal) >= level->Goals().size()) return nullptr;
  return &level->Goals()[static_cast<size_t>(step.Goal)];
}

// Finds the first step of this kind at this cell. The pointer handed back points into
// result.Steps, so it is valid only while that result lives. When nothing matches, found is left
// untouched.
bool HasStep(const TurnResult& result, TurnStepKind kind, GridCoords at, const TurnStep** found = nullptr) {
  for (const TurnStep& step : result.Steps)
    if (step.Kind == kind && step.At == at) {
      if (found) *found = &step;
      return true;
    }
  return false;
}

}  // namespace

// Each routine asks the rules what the damage does, then shows it: the slots' own damage
// presentations in the order hit, the goal trails, the end of the presentation.

double PlayingField::DamageLocks(GridCoords coords, int damage) {
  // The rules work on a local state. The steps they return drive the real slots, and the counts
  // are adopted once those slots have been updated.
  FieldState state = RulesState();
  TurnResult result;
  FieldDamage::DamageLocks(state, coords, damage, &result);
  std::vector<GridCoords> hit;
  float longest = 0.f;
  for (const TurnStep& step : result.Steps)
    if (step.Kind == TurnStepKind::LockDamaged) {
      // The slots react together, so the presentation lasts as long as the slowest one, not the
      // sum.
      longest = std::max(longest, SlotAt(step.At)->DamageLock(damage));
      hit.push_back(step.At);
    }
  const double now = Now();
  double end = now + longest;
  for (GridCoords c : hit) {
    FieldSlot* slot = SlotAt(c);
    // A lock that survived the blow ends here. Only an opened slot gets its stack and may send a
    // goal trail.
    if (slot->Locked()) continue;
    StackOf(c);
    const TurnStep* trail = nullptr;
    if (HasStep(result, TurnStepKind::GoalTrailSent, c, &trail)) {
      ObjectRef<PlayingField> self = this;
      // The event waits for the trail's callback, and the reference guards against the field being
      // gone by then.
      StartGoalTrail(GoalOf(GetLevel(), *trail), slot->VfxSpawnPosition(), slot, [self] {
        if (PlayingField* f = self.Get()) f->LockDestroyedGoalEvent.Raise();
      });
      // The trail's flight replaces the damage's end: it is not the larger of the two.
      end = now + FieldJuice().CoinEvolution().TrailMovementDuration();
    }
  }
  AdoptRulesCounts(state);
  return end;
}

double PlayingField::DamageSurroundingIce(GridCoords coords) {
  FieldState state = RulesState();
  TurnResult result;
  FieldDamage::DamageSurroundingIce(state, coords, &result);
  std::vector<GridCoords> hit;
  float longest = 0.f;
  for (const TurnStep& step : result.Steps)
    if (step.Kind == TurnStepKind::IceDamaged) {
      FieldSlot* slot = SlotAt(step.At);
      longest = std::max(longest, slot->DamageIce());
      // Tested after DamageIce, so this sound belongs to ice that is still there after the hit.
      // Ice that has just gone does not play it here.
      if (slot->CoveredInIce()) FieldFeedback::PlaySound(*this, FieldJuice().InteractionSounds().DamageIceSound());
      hit.push_back(step.At);
    }
  const double now = Now();
  double end = now + longest;
  for (GridCoords c : hit) {
    FieldSlot* slot = SlotAt(c);
    // Ice with health left keeps its slot closed, so neither stack nor trail follows.
    if (slot->CoveredInIce()) continue;
    StackOf(c);
    const TurnStep* trail = nullptr;
    if (HasStep(result, TurnStepKind::GoalTrailSent, c, &trail)) {
      ObjectRef<PlayingField> self = this;
      StartGoalTrail(GoalOf(GetLevel(), *trail), slot->VfxSpawnPosition(), slot, [self] {
        if (PlayingField* f = self.Get()) f->IceDestroyedGoalEvent.Raise();
      });
      // As with locks, the flight replaces the damage time: at now = 10, with damage lasting 0.8
      // and a flight of 0.5, the result is 10.5, not 10.8.
      end = now + FieldJuice().CoinEvolution().TrailMovementDuration();
    }
  }
  AdoptRulesCounts(state);
  return end;
}

// Returns the absolute time at which the presentation ends and the length of the bounce. Only the
// top coin of a neighbouring stack is hit.
std::pair<double, float> PlayingField::DamageSurroundingBreakableCoins(GridCoords coords) {
  FieldState state = RulesState();
  TurnResult result;
  FieldDamage::DamageSurroundingBreakableCoins(state, coords, &result);
  // Holds the cells whose top coin reported true from Damage. A coin that returns false stays on
  // its stack.
  std::vector<GridCoords> destroyed;
  for (const TurnStep& step : result.Steps)
    if (step.Kind == TurnStepKind::CoinDamaged)
      if (Coin* top = TopCoin(step.At); top && top->Damage()) destroyed.push_back(step.At);
  AdoptRulesCounts(state);
  const double now = Now();
  // With nothing destroyed the caller has nothing to wait for: the end is the present moment and
  // the bounce is zero.
  if (destroyed.empty()) return {now, 0.f};

  const JuiceSettings& juice = FieldJuice();
  const auto& unique = juice.UniqueCoins();
  const float bounce = unique.BounceBeforeDeathDuration();
  Sequence bounces = Sequence::Create().SetLink(Owner());
  for (GridCoords c : destroyed) {
    CoinStack& stack = StackOf(c);
    // The coin leaves its stack now, though it is still seen bouncing. The reference keeps track
    // of it until the bounce ends and the pool takes it back.
    ObjectRef<Coin> coin = stack.back();
    stack.pop_back();
    // Copied out now because the trail's callback can run after the coin has gone back to the
    // pool, when its own data can no longer be relied on.
    const CoinData* data = coin->Data();
    FieldSlot* slot = SlotAt(c);
    ObjectRef<PlayingField> self = this;
    // Each bounce is inserted at 0, so the coins shake together and the sequence does not grow
    // with their number.
    bounces.Insert(0.f, TransformExtensions::ScaleNoise(coin->GetTransform(), glm::vec3(1.f),
                                                        unique.BounceBeforeDeathCurve(), bounce));
    bounces.InsertCallback(0.f, [self] {
      if (PlayingField* f = self.Get())
        FieldFeedback::PlaySound(*f, FieldJuice().InteractionSounds().BreakUniqueCoinsSound());
    });
    // The effect needs the coin's position, so it is spawned before the release.
    bounces.InsertCallback(bounce, [self, coin] {
      PlayingField* f = self.Get();
      Coin* piece = coin.Get();
      if (!f || !piece) return;
      FieldEffects::Spawn(FieldJuice().UniqueCoins().DeathVfx(), piece->VfxSpawnPosition(), &f->Owner());
      f->UniqueDestructionPerformed.Raise();
      CoinPool::Release(*piece);
    });
    const TurnStep* trail = nullptr;
    if (HasStep(result, TurnStepKind::GoalTrailSent, c, &trail)) {
      // The trail starts right away, alongside the bounce rather than after it.
      StartGoalTrail(GoalOf(GetLevel(), *trail), coin->VfxSpawnPosition(), slot, [self, data] {
        if (PlayingField* f = self.Get()) f->UniqueCoinDestroyedGoalEvent.Raise(data);
      });
    }
  }
  // The end covers a trail's flight even if no trail was sent.
  return {now + juice.CoinEvolution().TrailMovementDuration(), bounce};
}

double PlayingField::DamageSurroundingBarrels(GridCoords coords) {
  FieldState state = RulesState();
  TurnResult result;
  FieldDamage::DamageSurroundingBarrels(state, coords, &result);
  std::vector<GridCoords> hit;
  float shardTime = 0.f;
  for (const TurnStep& step : result.Steps)
    if (step.Kind == TurnStepKind::BarrelBurst) {
      // The longest barrel reaction sets the moment at which the shards appear.
      shardTime = std::max(shardTime, SlotAt(step.At)->DamageBarrel());
      hit.push_back(step.At);
    }
  const double now = Now();
  for (GridCoords c : hit) {
    FieldSlot* slot = SlotAt(c);
    StackOf(c);
    const TurnStep* trail = nullptr;
    // Unlike locks and ice, a barrel's trail does not change the returned time, which follows the
    // shards alone.
    if (HasStep(result, TurnStepKind::GoalTrailSent, c, &trail)) {
      ObjectRef<PlayingField> self = this;
      StartGoalTrail(GoalOf(GetLevel(), *trail), slot->VfxSpawnPosition(), slot, [self] {
        if (PlayingField* f = self.Get()) f->BarrelDestroyedGoalEvent.Raise();
      });
    }
  }
  Sequence shards = Sequence::Create().SetLink(Owner());
  float shardSpawnLength = 0.f;
  const FieldRules& rules = Rules();
  for (const TurnStep& step : result.Steps) {
    if (step.Kind != TurnStepKind::ShardThrown) continue;
    // Shards join their stacks at once but stay hidden until the barrels have finished reacting.
    // The field's content is therefore already right while the picture catches up.
    Coin* shard = PlaceCoinObject(step.At, rules.DataOf(step.Coin));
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
  AdoptRulesCounts(state);
  // No barrel burst, so there is no time to wait.
  if (hit.empty()) return now;
  shards.AppendInterval(shardSpawnLength);
  return now + shards.Duration();
}


}  // namespace mf
