// The player's turn: the per-frame handling, the tap, the pull of matching coins, the
// evolution and the settling of the field until the move is finished.
#include <algorithm>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/FramePacer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/time/Clock.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/WaitFor.hpp"
#include "game/common/IEnumerableExtensions.hpp"
#include "game/common/ListExtensions.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldEffects.hpp"
#include "game/field/FieldFeedback.hpp"
#include "game/field/FieldGoals.hpp"
#include "game/field/FieldJuice.hpp"
#include "game/field/FieldReferer.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/field/CoinPool.hpp"
#include "game/rules/FieldTurn.hpp"

namespace mf {

// [SECTION] Per-frame handling

void PlayingField::Update() {
  if (ControlsLocked() || !_gridAppeared) return;
  if (_hasWon && !_moveActive) {
    _moveActive = true;  // the dance runs once and nothing starts after it
    for (auto& [c, stack] : _coordsToCoins)
      if (!stack.empty())
        if (Coin* top = stack.back().Get()) top->AnimateVictory();
  }
  if (Now() >= _nextSparkTime) SparkRandomCoin();
  if (!_fieldFrozen) {
    if (Input::GetPointerDown()) {
      _startPosition = Input::PointerPosition();
      ProcessTapOnObject();
    }
    HandleIdleJump();
  }
  // The window rests while nothing moves: it must wake for the next sparkle and jump.
  const double speed = Time::PresentationSpeed();
  FramePacer::WakeIn((_nextSparkTime - Now()) / speed);
  if (!_fieldFrozen && !_moveActive) FramePacer::WakeIn((_nextInactivityJumpTime - Now()) / speed);
}

void PlayingField::HandleIdleJump() {
  if (_coordsToCoins.Empty() || _moveActive) return;
  if (Now() < _nextInactivityJumpTime) return;
  std::vector<GridCoords> candidates;
  for (auto& [c, stack] : _coordsToCoins) {
    if (stack.empty()) continue;
    Coin* top = stack.back().Get();
    if (top && top->Data() && top->Data()->Type() == CoinType::Mergeable) candidates.push_back(c);
  }
  const float inactivity = FieldJuice().CommonCoinsMovement().InactivityDurationBeforeCoinJump();
  if (candidates.empty()) {
    // Nothing can hint at a move: look again after the usual pause instead of every frame.
    _nextInactivityJumpTime = Now() + inactivity;
    return;
  }
  Coin* top = TopCoin(ListExtensions::Random(candidates));
  const float length = top->AnimateIdleJump();
  _nextInactivityJumpTime = Now() + length + inactivity;
}

// [SECTION] The tap

void PlayingField::ProcessTapOnObject() {
  if (_moveActive) return;
  Camera* camera = _camera ? static_cast<Camera*>(_camera.Get()) : Camera::Main();
  if (!camera) return;
  RaycastHit hit;
  if (!Physics::Raycast(GetWorld(), camera->ScreenPointToRay(_startPosition), 100.f, &hit)) return;
  GameObject* object = hit.Object.Get();
  FieldReferer* referer = object ? object->GetComponent<FieldReferer>() : nullptr;
  if (!referer || !referer->GetFieldSlot()) return;
  ProcessTapOnSlot(referer->GetFieldSlot());
}

void PlayingField::ProcessTapOnSlot(FieldSlot* slot) {
  if (_moveActive || !slot) return;
  const GridCoords selected = slot->Coords();
  Coin* top = TopCoin(selected);
  if (!top || !top->Data() || top->Data()->Type() != CoinType::Mergeable) return;
  TurnRoutine(selected).Forget();
}

Task PlayingField::TurnRoutine(GridCoords selected) {
  const JuiceSettings& juice = FieldJuice();
  const auto& movement = juice.CommonCoinsMovement();
  // Handles, not pointers, across the waits: a destroyed field cancels them, but a wait
  // must never be what keeps a pointer valid.
  ObjectRef<Coin> firstCoin = TopCoin(selected);
  const CoinData* firstCoinData = firstCoin->Data();
  TurnReport report{selected, false, nullptr};

  FieldFeedback::PlaySound(*this, juice.InteractionSounds().TapSound());
  FieldFeedback::PlayHaptic(HapticKind::Medium);

  const int coinsToEvolve = firstCoinData->NeededForEvolution();

  // The rules take the tap: its count, the search, the spent move and the pull.
  FieldState state = RulesState();
  const TurnResult start = FieldTurn::StartTurn(state, selected);
  _movesPerformed = state.MovesPerformed;
  _moveActive = true;
  AdoptRulesCounts(state);  // the recount on every fifth tap
  TurnInitiatedEvent.Raise();

  if (!start.Merged) {
    _moveActive = false;
    _nextInactivityJumpTime = Now() + movement.InactivityDurationBeforeCoinJump();
    const float reaction = firstCoin->ReactOnTap();
    TurnSettled.Raise(report);
    co_await Delay(reaction, _cancellationToken);
    co_return;
  }

  TurnPerformed.Raise();
  MoveStartedEvent.Raise();
  report.Merged = true;

  int compatibleCoinsInStack = 0;
  for (const TurnStep& step : start.Steps)
    if (step.Kind == TurnStepKind::Gathered) compatibleCoinsInStack = step.Amount;

  const Sequence flights = PlayPulls(selected, start);
  co_await Delay(flights.Duration(), _cancellationToken);

  if (compatibleCoinsInStack >= coinsToEvolve) report.Evolved = firstCoinData->EvolveTo();
  co_await EvolveOrNot(selected, compatibleCoinsInStack, firstCoinData);

  co_await SettleField();
  FinishMove();
  TurnSettled.Raise(report);
}

Task PlayingField::EvolveOrNot(GridCoords selected, int compatibleCoinsInStack, const CoinData* firstCoinData) {
  const JuiceSettings& juice = FieldJuice();
  if (compatibleCoinsInStack < firstCoinData->NeededForEvolution()) {
    Coin* top = TopCoin(selected);
    if (FieldSlot* slot = SlotAt(selected); top && slot)
      FieldEffects::Spawn(juice.CoinEvolution().MergeWithoutEvolutionVfx(), top->VfxSpawnPosition(), &slot->Owner());
    co_await Delay(juice.CoinEvolution().DelayAfterMergeWithoutEvolution(), _cancellationToken);
  } else {
    co_await ProcessCoinEvolution(selected, firstCoinData->Denomination(), firstCoinData);
  }
}

Sequence PlayingField::PlayPulls(GridCoords selected, const TurnResult& pulls) {
  const auto& movement = FieldJuice().CommonCoinsMovement();
  ObjectRef<FieldSlot> selectedSlot = SlotAt(selected);
  // Each pulled coin flies from its stack onto the chosen one, in the order the rules took them.
  Sequence flights = Sequence::Create().SetLink(Owner());
  int pulled = 0;
  const float interval = movement.IntervalBetweenMovesToStack();
  const float flightTime = movement.MoveToStackDuration();
  const Ease flightEase = movement.MoveToStackEase();
  auto arc = std::make_shared<AnimationCurve>(movement.YMoveToStackCurve());
  for (const TurnStep& step : pulls.Steps) {
    if (step.Kind != TurnStepKind::Pull) continue;
    CoinStack& from = StackOf(step.From);
    Coin* coin = from.back().Get();
    from.pop_back();
    CoinStack& to = StackOf(selected);
    to.push_back(coin);
    coin->GetTransform().SetParent(&selectedSlot->GetTransform(), true);
    const float at = static_cast<float>(pulled) * interval;
    const glm::vec3 origin = coin->GetTransform().LocalPosition();
    const glm::vec3 target{0.f, static_cast<float>(to.size()) * _design.CoinYOffset, 0.f};
    ObjectRef<PlayingField> self = this;
    flights.InsertCallback(at, [self] {
      if (PlayingField* field = self.Get()) {
        FieldFeedback::PlaySound(*field, FieldJuice().InteractionSounds().StackSound());
        FieldFeedback::PlayHaptic(HapticKind::Light);
      }
    });
    Transform* moving = &coin->GetTransform();
    ObjectRef<Coin> coinRef = coin;
    flights.Insert(at, Tweens::Float(0.f, 1.f, flightTime,
                                     [coinRef, moving, origin, target, arc, flightEase](float p) {
                                       if (!coinRef) return;
                                       const glm::vec3 raised = target + glm::vec3(0.f, arc->Evaluate(p), 0.f);
                                       moving->SetLocalPosition(origin + (raised - origin) * Evaluate(flightEase, p));
                                     })
                           .SetEase(Ease::Linear)
                           .SetLink(coin->Owner()));
    ++pulled;
  }
  return flights;
}

Task PlayingField::WaitForGoalTrails() {
  // Trails land in the tween step, after a routine resumed in the same frame: a move that
  // meets the last goal must have it counted before the move ends and the loss is decided.
  // Every trail still in flight started at most one flight ago; the margin covers the frame
  // a trail started in a tween callback may lag behind the clock.
  const double landed = Now() + FieldJuice().CoinEvolution().TrailMovementDuration() + 0.1;
  while (_trailsInFlight > 0 && Now() < landed) co_await NextFrame(_cancellationToken);
}

void PlayingField::FinishMove() {
  MoveFinishedEvent.Raise();
  _moveActive = false;
  _nextInactivityJumpTime = Now() + FieldJuice().CommonCoinsMovement().InactivityDurationBeforeCoinJump();
  UpdateSlotsContent();
}

// [SECTION] The evolution

Task PlayingField::ProcessCoinEvolution(GridCoords coords, int32_t targetDenomination, const CoinData* firstCoinData) {
  const JuiceSettings& juice = FieldJuice();
  ObjectRef<FieldSlot> slotRef = SlotAt(coords);
  Coin* top = TopCoin(coords);
  if (!slotRef || !top) co_return;
  const CoinData* beforeEvolveData = top->Data();
  co_await Delay(top->AnimateJumpBeforeConsumption(), _cancellationToken);

  FieldFeedback::PlaySound(*this, firstCoinData->EvolveSoundProfile());

  // The rules say how many coins the evolution eats; the field plays their consumption.
  FieldState state = RulesState();
  const int coinsConsumed = FieldTurn::ConsumeCoins(state, coords, targetDenomination);
  Sequence consumption = Sequence::Create().SetLink(Owner());
  {
    float t = 0.f;
    const AnimationCurve& step = juice.CommonCoinsMovement().CoinsConsumptionTimeByIterationCurve();
    CoinStack& stack = StackOf(coords);
    for (int i = 0; i < coinsConsumed && !stack.empty(); ++i) {
      Coin* coin = stack.back().Get();
      stack.pop_back();
      if (!coin) continue;
      ObjectRef<Coin> eaten = coin;
      consumption.InsertCallback(t, [eaten] {
        FieldFeedback::PlayHaptic(HapticKind::Light);
        if (Coin* c = eaten.Get()) c->AnimateConsumption();
      });
      consumption.InsertCallback(t + coin->ConsumptionAnimationLength(), [eaten] {
        if (Coin* c = eaten.Get()) CoinPool::Release(*c);
      });
      t += step.Evaluate(static_cast<float>(i));
    }
  }
  co_await Delay(consumption.Duration(), _cancellationToken);

  const CoinData* evolvedData = firstCoinData->EvolveTo();
  auto latestEndTime = std::make_shared<double>(0.0);
  if (evolvedData) {
    Coin* evolved = SpawnSingleCoin(coords, evolvedData);
    evolved->Initialize(beforeEvolveData);  // shows the old kind until the middle of the flip
    ObjectRef<PlayingField> self = this;
    ObjectRef<Coin> evolvedRef = evolved;
    const float flip = evolved->AnimateCoinEvolution([self, evolvedRef, slotRef, evolvedData, latestEndTime] {
      PlayingField* field = self.Get();
      Coin* coin = evolvedRef.Get();
      FieldSlot* at = slotRef.Get();
      if (!field || !coin || !at) return;
      const JuiceSettings& j = FieldJuice();
      FieldFeedback::PlayHaptic(HapticKind::Medium);
      coin->Initialize(evolvedData);
      FieldEffects::Spawn(j.CoinEvolution().Vfx(), coin->VfxSpawnPosition(), &at->Owner());
      FieldGoals* level = field->GetLevel();
      const LevelGoal* goal = level ? level->WillCompleteEvolutionGoal(evolvedData) : nullptr;
      if (!goal) return;
      *latestEndTime = field->Now() + j.CoinEvolution().TrailMovementDuration();
      field->StartGoalTrail(goal, coin->VfxSpawnPosition(), at, [self, evolvedData] {
        if (PlayingField* f = self.Get()) f->EvolutionHappenedGoalEvent.Raise(evolvedData);
      });
    });
    *latestEndTime = Now() + flip;
  }

  co_await DamageAroundEvolution(coords, coinsConsumed * firstCoinData->Denomination(), latestEndTime);
}

Task PlayingField::DamageAroundEvolution(GridCoords coords, int lockDamage, std::shared_ptr<double> latestEndTime) {
  *latestEndTime = std::max(*latestEndTime, DamageLocks(coords, lockDamage));
  *latestEndTime = std::max(*latestEndTime, DamageSurroundingIce(coords));
  const auto [breakableEnd, breakableWait] = DamageSurroundingBreakableCoins(coords);
  *latestEndTime = std::max(*latestEndTime, breakableEnd);
  *latestEndTime = std::max(*latestEndTime, DamageSurroundingBarrels(coords));

  co_await Delay(breakableWait, _cancellationToken);
  // The middle of a flip may still move the end time while we wait.
  while (*latestEndTime > Now() + 1e-9) co_await Delay(*latestEndTime - Now(), _cancellationToken);
}

}  // namespace mf
