// The boosters' field operations as the rules decide them: the hammer's smash, the coin
// booster's evolution of a whole stack, and merge-all's pull from the whole field. Each
// holds the move and the booster lock until its refill has ended and spends no move.
#include <algorithm>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/WaitFor.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldEffects.hpp"
#include "game/field/FieldFeedback.hpp"
#include "game/field/FieldGoals.hpp"
#include "game/field/FieldJuice.hpp"
#include "game/field/FieldRules.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/field/CoinPool.hpp"
#include "game/rules/FieldBoosters.hpp"

namespace mf {

// [SECTION] Targets

bool PlayingField::TakesBooster() const {
  // Gate shared by the three booster checks below. A field without a level can still take a
  // booster. With a level, the booster is refused as soon as CompleteWithVictory reports true,
  // even if _hasWon is not set yet.
  const FieldGoals* level = GetLevel();
  return _gridAppeared && !_moveActive && !_hasWon && !(level && level->CompleteWithVictory()) &&
         !ControlsLockedBy(ControlsLock::BoosterFlow);
}

// The field's own state is tested first, so a busy field answers without building a RulesState.
// The rules then judge the cell itself.
bool PlayingField::CanBreakSlotContent(GridCoords coords) const {
  return TakesBooster() && FieldBoosters::CanBreakSlotContent(RulesState(), coords);
}

bool PlayingField::CanForceEvolution(GridCoords coords) const {
  return TakesBooster() && FieldBoosters::CanForceEvolution(RulesState(), coords);
}

bool PlayingField::CanMergeAll(GridCoords coords) const {
  return TakesBooster() && FieldBoosters::CanMergeAll(RulesState(), coords);
}

// [SECTION] Starting and ending a flow

void PlayingField::BeginBoosterFlow() {
  // Both flags are set before the routine starts. Either one makes TakesBooster false, so a second
  // booster asked for during the flow is refused.
  _moveActive = true;
  UpdateControls(true, ControlsLock::BoosterFlow);
}

// The reverse of BeginBoosterFlow, reached at the end of each booster routine. The lock is lifted
// before the event is raised, so listeners run with the BoosterFlow lock already gone.
void PlayingField::EndBoosterFlow() {
  FinishMove();
  UpdateControls(false, ControlsLock::BoosterFlow);
  BoosterFlowEnded.Raise();
}

void PlayingField::BreakSlotContent(FieldSlot* slot) {
  // A refused request still raises BoosterFlowEnded, so a caller waiting for the end of the flow
  // hears back. EndBoosterFlow would be wrong here: no move was begun and no lock taken. The null
  // test must come first because Coords is read from the slot.
  if (!slot || !CanBreakSlotContent(slot->Coords())) {
    BoosterFlowEnded.Raise();
    return;
  }
  BeginBoosterFlow();
  // The routine runs detached, so nothing here waits for it. Its own EndBoosterFlow call closes
  // the flow.
  HammerRoutine(slot->Coords()).Forget();
}

void PlayingField::ForceEvolution(FieldSlot* slot) {
  if (!slot || !CanForceEvolution(slot->Coords())) {
    BoosterFlowEnded.Raise();
    return;
  }
  BeginBoosterFlow();
  ForceEvolutionRoutine(slot->Coords()).Forget();
}

void PlayingField::MergeAllCoinsMatchingFirstCoin(FieldSlot* slot) {
  if (!slot || !CanMergeAll(slot->Coords())) {
    BoosterFlowEnded.Raise();
    return;
  }
  BeginBoosterFlow();
  MergeAllRoutine(slot->Coords()).Forget();
}

// [SECTION] The hammer

Task PlayingField::HammerRoutine(GridCoords coords) {
  const JuiceSettings& juice = FieldJuice();
  ObjectRef<FieldSlot> slotRef = SlotAt(coords);
  // The rules smash a local state and list what happened as steps. The field plays those steps on
  // its real slots and coins, and AdoptRulesCounts carries the counts over before any animation
  // starts.
  FieldState state = RulesState();
  const TurnResult smash = FieldBoosters::SmashSlot(state, coords);
  AdoptRulesCounts(state);
  FieldGoals* level = GetLevel();
  // Only the first trail is kept, for the obstacle branch. The stack branch walks the steps again
  // and handles each trail itself.
  const TurnStep* trail = nullptr;
  for (const TurnStep& step : smash.Steps)
    if (step.Kind == TurnStepKind::GoalTrailSent && !trail) trail = &step;
  // The cast also rejects a negative goal index: -1 becomes a huge size_t and fails the bound. A
  // null goal means no trail and no goal event.
  const LevelGoal* firstGoal =
      level && trail && static_cast<size_t>(trail->Goal) < level->Goals().size() ? &level->Goals()[trail->Goal] : nullptr;
  // The callbacks below can run after the field or a coin is gone, so they hold references and
  // test Get() before each use.
  ObjectRef<PlayingField> self = this;

  // One ObstacleCleared step decides the branch: the hammer either removes an obstacle or smashes
  // the stack, not both.
  const auto cleared = std::find_if(smash.Steps.begin(), smash.Steps.end(),
                                    [](const TurnStep& s) { return s.Kind == TurnStepKind::ObstacleCleared; });
  if (cleared != smash.Steps.end()) {
    // The obstacle simply goes: no count-down, no dying animation, no shards.
    const auto obstacle = static_cast<ObstacleType>(cleared->Amount);
    FieldSlot* slot = slotRef.Get();
    if (obstacle == ObstacleType::Ice) slot->ClearIce();
    if (obstacle == ObstacleType::Lock) slot->ClearLock();
    if (obstacle == ObstacleType::Barrel) slot->ClearBarrel();
    // A slot can still be blocked after one obstacle goes. Only a fully open slot gets its stack
    // here.
    if (!slot->IsBlocked()) StackOf(coords);
    if (firstGoal) {
      // The goal event is raised from the trail's callback, not when the obstacle vanishes. The
      // obstacle kind picks the matching event.
      MoveSimpleGoalTrail(firstGoal, slot, [self, obstacle] {
        PlayingField* f = self.Get();
        if (!f) return;
        if (obstacle == ObstacleType::Ice) f->IceDestroyedGoalEvent.Raise();
        if (obstacle == ObstacleType::Lock) f->LockDestroyedGoalEvent.Raise();
        if (obstacle == ObstacleType::Barrel) f->BarrelDestroyedGoalEvent.Raise();
      });
      co_await Delay(juice.CoinEvolution().TrailMovementDuration(), _cancellationToken);
    }
  } else {
    // The whole stack, top first, each coin a beat after the last; a unique coin whose goal
    // is open sends its trail a tenth of a second per coin into the smash.
    Sequence smashing = Sequence::Create().SetLink(Owner());
    const AnimationCurve& disappear = juice.CommonCoinsMovement().CoinDestroyedByHammerDisappearCurve();
    const FieldRules& rules = Rules();
    CoinStack& stack = StackOf(coords);
    // Counts the coins smashed so far and so times the trails: one listed after the second coin
    // starts at 0.1 * 2 = 0.2 seconds. It is also the curve's argument, so coin n holds the
    // sequence for the curve's value at n.
    int k = 0;
    for (const TurnStep& step : smash.Steps) {
      if (step.Kind == TurnStepKind::GoalTrailSent && level && static_cast<size_t>(step.Goal) < level->Goals().size()) {
        const LevelGoal* goal = &level->Goals()[step.Goal];
        const CoinData* kind = rules.DataOf(step.Coin);
        smashing.InsertCallback(0.1f * static_cast<float>(k), [self, slotRef, goal, kind] {
          PlayingField* f = self.Get();
          FieldSlot* s = slotRef.Get();
          if (!f || !s) return;
          f->StartGoalTrail(goal, s->VfxSpawnPosition(), s, [self, kind] {
            if (PlayingField* field = self.Get()) {
              // The coin was counted as due for destruction until its trail finished. The count
              // drops before the event, so listeners see the new value.
              --field->_willDestroyCoins;
              field->UniqueCoinDestroyedGoalEvent.Raise(kind);
            }
          });
        });
        continue;
      }
      // The empty test protects back() and pop_back() should the steps name more coins than the
      // stack holds.
      if (step.Kind != TurnStepKind::Smashed || stack.empty()) continue;
      ++k;
      // The coin leaves the stack at once, while its animation plays later. From here only the
      // reference leads to it, until the callback below returns it to the pool.
      ObjectRef<Coin> coin = stack.back();
      stack.pop_back();
      smashing.AppendCallback([coin] {
        if (Coin* c = coin.Get()) c->AnimateDestructionByHammer();
      });
      smashing.AppendInterval(disappear.Evaluate(static_cast<float>(k)));
      smashing.AppendCallback([self, coin] {
        FieldFeedback::PlayHaptic(HapticKind::Light);
        if (PlayingField* f = self.Get()) f->UniqueDestructionPerformed.Raise();
        if (Coin* c = coin.Get()) CoinPool::Release(*c);
      });
    }
    // Waits for the whole sequence, so the coins are back in the pool before the refill starts.
    co_await Delay(smashing.Duration(), _cancellationToken);
  }
  // The smash's trails land before the field refills, as the rules have it.
  co_await WaitForGoalTrails();
  co_await SettleField();
  EndBoosterFlow();
}

// [SECTION] The coin booster

Task PlayingField::ForceEvolutionRoutine(GridCoords coords) {
  ObjectRef<FieldSlot> slotRef = SlotAt(coords);
  const FieldRules& rules = Rules();
  FieldState state = RulesState();
  const TurnResult evolution = FieldBoosters::EvolveStack(state, coords);

  // The coins that evolve, top first, each flipping to its next kind where it lies; a coin
  // with nothing to become stays as it is.
  int lockDamage = 0;
  // Shared because the flip callbacks, which run later, can still push the end time back while
  // DamageAroundEvolution holds the same value.
  auto latestEndTime = std::make_shared<double>(Now());
  CoinStack& stack = StackOf(coords);
  // Cursor that only moves down the stack, matching the top-first order of the steps. With A, B, A
  // from the bottom and two steps for A, the first takes index 2 and the second passes B and takes
  // index 0.
  size_t place = stack.size();
  ObjectRef<PlayingField> self = this;
  for (const TurnStep& step : evolution.Steps) {
    if (step.Kind != TurnStepKind::ForceEvolved) continue;
    // In a ForceEvolved step, Amount holds the id of the old kind and Coin the new one.
    const CoinData* before = rules.DataOf(static_cast<KindId>(step.Amount));
    const CoinData* after = rules.DataOf(step.Coin);
    while (place > 0 && !(stack[place - 1].Get() && stack[place - 1]->Data() == before)) --place;
    if (place == 0) break;
    Coin* coin = stack[--place].Get();
    // Lock damage adds up over the evolved coins, using the kind before the flip: denomination 5
    // with 10 needed for evolution adds 50.
    lockDamage += before->Denomination() * before->NeededForEvolution();
    ObjectRef<Coin> coinRef = coin;
    const float flip = coin->AnimateCoinEvolution([self, coinRef, slotRef, after, latestEndTime] {
      PlayingField* field = self.Get();
      Coin* c = coinRef.Get();
      FieldSlot* at = slotRef.Get();
      if (!field || !c || !at) return;
      const JuiceSettings& j = FieldJuice();
      FieldFeedback::PlayHaptic(HapticKind::Light);
      c->Initialize(after);
      FieldEffects::Spawn(j.CoinEvolution().Vfx(), c->VfxSpawnPosition(), &at->Owner());
      FieldGoals* level = field->GetLevel();
      // The goal is looked up when the flip calls back, with the new kind, so it reflects the
      // level at that moment. A trail then extends the shared end time by its flight.
      const LevelGoal* goal = level ? level->WillCompleteEvolutionGoal(after) : nullptr;
      if (!goal) return;
      *latestEndTime = std::max(*latestEndTime, field->Now() + j.CoinEvolution().TrailMovementDuration());
      field->StartGoalTrail(goal, c->VfxSpawnPosition(), at, [self, after] {
        if (PlayingField* f = self.Get()) f->EvolutionHappenedGoalEvent.Raise(after);
      });
    });
    *latestEndTime = std::max(*latestEndTime, Now() + flip);
  }

  co_await DamageAroundEvolution(coords, lockDamage, latestEndTime);
  co_await SettleField();
  EndBoosterFlow();
}

// [SECTION] Merge-all

Task PlayingField::MergeAllRoutine(GridCoords coords) {
  ObjectRef<Coin> firstCoin = TopCoin(coords);
  // Read before the pull starts, since EvolveOrNot needs the original kind after the flights.
  const CoinData* firstCoinData = firstCoin->Data();
  FieldState state = RulesState();
  const TurnResult start = FieldBoosters::StartMergeAll(state, coords);
  // Taken from the Gathered step, the last one if there are several, and left at 0 if there is
  // none.
  int compatible = 0;
  for (const TurnStep& step : start.Steps)
    if (step.Kind == TurnStepKind::Gathered) compatible = step.Amount;

  // The chosen stack always reacts first, then the coins of the whole field fly onto it.
  co_await Delay(firstCoin->ReactOnTap(), _cancellationToken);
  const Sequence flights = PlayPulls(coords, start);
  co_await Delay(flights.Duration(), _cancellationToken);
  co_await EvolveOrNot(coords, compatible, firstCoinData);
  co_await SettleField();
  EndBoosterFlow();
}

}  // namespace mf
