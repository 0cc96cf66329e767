// Reshuffle when no merge is possible, the field's appearance, and idle sparkles.
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/WaitFor.hpp"
#include "game/common/ListExtensions.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldEffects.hpp"
#include "game/field/FieldJuice.hpp"
#include "game/field/FieldRules.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/GameRandom.hpp"
#include "game/field/PlayingField.hpp"
#include "game/field/UIShufflingMessage.hpp"
#include "game/rules/FieldSettling.hpp"

namespace mf {

// [SECTION] Reshuffle

Sequence PlayingField::Reshuffle() {
  if (UIShufflingMessage* message = UIShufflingMessage::Instance.Get()) message->Show();

  // The rules rearrange the stacks (bounded: some fields cannot make a move in any
  // arrangement; the fallback then adds coins that make one); the field follows them.
  FieldState state = RulesState();
  GameRandom random;
  TurnResult result;
  // Only the state copy changes here; the coin objects stay put until the recorded steps are
  // replayed on them below.
  _lastReshuffleAttempts = FieldSettling::Reshuffle(state, random, &result);
  _lastReshuffleFallback = false;
  std::vector<GridCoords> coords;
  std::vector<std::pair<GridCoords, GridCoords>> moves;  // (to, from)
  for (const TurnStep& step : result.Steps)
    if (step.Kind == TurnStepKind::Reshuffled) {
      coords.push_back(step.At);
      moves.emplace_back(step.At, step.From);
    }
  // Stacks trade places, so all are lifted out before any is put back. If A takes from B and B
  // from A, coords is [A, B]: A gets before[1] and B gets before[0]. Writing A straight away would
  // lose its coins.
  std::vector<CoinStack> before;
  before.reserve(coords.size());
  for (GridCoords c : coords) before.push_back(std::move(StackOf(c)));
  for (auto [to, from] : moves)
    StackOf(to) = before[static_cast<size_t>(std::find(coords.begin(), coords.end(), from) - coords.begin())];
  std::vector<GridCoords> shown = coords;
  const FieldRules& rules = Rules();
  // Spawned coins go in after the exchange, because PlaceCoinObject pushes onto the stack as it
  // now stands and a later assignment would throw the coin away. A cell joins shown once, or its
  // coins would be animated twice.
  for (const TurnStep& step : result.Steps) {
    if (step.Kind == TurnStepKind::ReshuffleFallback) _lastReshuffleFallback = true;
    if (step.Kind != TurnStepKind::Spawned) continue;
    PlaceCoinObject(step.At, rules.DataOf(step.Coin));
    if (std::find(shown.begin(), shown.end(), step.At) == shown.end()) shown.push_back(step.At);
  }
  AdoptRulesCounts(state);
  // A fallback step in last place means no coin was spawned after it. The flag also guarantees
  // that Steps is not empty when back() is called.
  if (_lastReshuffleFallback && result.Steps.back().Kind == TurnStepKind::ReshuffleFallback)
    Log::Warning("field: no arrangement of this field allows a move (no two neighbouring open stacks)");

  // Presentation only from here: the stacks already stand where they belong.
  const auto& movement = FieldJuice().CommonCoinsMovement();
  // Coins that changed cells still hang under their old slots. Each moves under the slot that now
  // owns it, keeping its world position, so it is consumed where the player last saw it.
  for (GridCoords c : shown) {
    FieldSlot* slot = SlotAt(c);
    for (auto& coin : StackOf(c))
      if (Coin* piece = coin.Get()) piece->GetTransform().SetParent(&slot->GetTransform(), true);
  }
  // One top coin's length times the whole field, so all coins hide at the same moment. It stays 0
  // if nothing is shown or the first stack has no top coin.
  float consumption = 0.f;
  if (!shown.empty())
    if (Coin* top = TopCoin(shown.front())) consumption = top->ConsumptionAnimationLength();

  Sequence disappear = Sequence::Create();
  for (GridCoords c : shown)
    for (auto& coin : StackOf(c)) {
      ObjectRef<Coin> held = coin;
      disappear.InsertCallback(0.f, [held] {
        if (Coin* p = held.Get()) p->AnimateConsumption();
      });
      disappear.InsertCallback(consumption, [held] {
        if (Coin* p = held.Get()) p->Hide();
      });
    }

  Sequence dropIn = Sequence::Create();
  std::vector<GridCoords> byRow = shown;
  std::stable_sort(byRow.begin(), byRow.end(),
                   [](GridCoords a, GridCoords b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  // k counts the rows that hold shown stacks, not grid rows: cells in rows 2, 2 and 5 get k 0, 0
  // and 1, so the gap adds no pause. This relies on byRow being sorted by y.
  int k = -1;
  int lastRow = -1;
  for (GridCoords c : byRow) {
    if (c.y != lastRow) {
      ++k;
      lastRow = c.y;
    }
    InsertDropIn(dropIn, c, movement.IntervalBetweenCoinsSpawnsAfterMerge() * static_cast<float>(k),
                 movement.CoinTravelTimePerRowAfterMerge());
  }

  Sequence all = Sequence::Create().SetLink(Owner());
  all.Append(disappear);
  all.AppendInterval(consumption + 0.2f);
  all.Append(dropIn);
  all.AppendCallback([] {
    if (UIShufflingMessage* message = UIShufflingMessage::Instance.Get()) message->Hide();
  });
  // Read while the sequence is built, so the wait is fixed now. It keeps the sequence running
  // after Hide until the message has had time to leave.
  const UIShufflingMessage* message = UIShufflingMessage::Instance.Get();
  all.AppendInterval(message ? message->HideDuration() : UIShufflingMessage::DefaultHideDuration);
  return all;
}

// [SECTION] Appearance

void PlayingField::GridAppear(std::function<void()> onComplete) {
  const JuiceSettings& juice = FieldJuice();
  const auto& appearing = juice.LevelAppearing();
  const int rows = _design.Rows;
  const int columns = _design.Columns;
  Sequence timeline = Sequence::Create().SetLink(Owner());

  // Slots appear from the highest y down: with 8 rows, y 7 shows at 0 and y 0 after 7 intervals.
  // Iced, locked and barrel slots are left out and get SmoothShow when the timeline completes.
  for (int x = 0; x < columns; ++x)
    for (int y = rows - 1; y >= 0; --y) {
      FieldSlot* slot = SlotAt({x, y});
      if (!slot || slot->CoveredInIce() || slot->Locked() || slot->HasBarrel()) continue;
      ObjectRef<FieldSlot> held = slot;
      timeline.InsertCallback(appearing.IntervalBetweenSlotsShow() * static_cast<float>(rows - 1 - y), [held] {
        if (FieldSlot* s = held.Get()) s->Show();
      });
    }
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y) {
      if (!IsOpen({x, y}) || !StackAt({x, y})) continue;
      InsertDropIn(timeline, {x, y}, appearing.DelayBeforeCoinsShow() + appearing.IntervalBetweenCoinsShow() * y,
                   appearing.CoinTravelTimePerRow());
    }

  // Taken before any bounce is inserted, so all bounces are measured from the same point, after
  // the drops.
  const float bounceStart = timeline.Duration();
  int firstColumn = columns;
  for (auto& [c, stack] : _coordsToCoins) firstColumn = std::min(firstColumn, c.x);
  for (int x = firstColumn; x < columns; ++x)
    for (int y = 0; y < rows; ++y) {
      const CoinStack* stack = StackAt({x, y});
      if (!stack || stack->empty()) continue;
      ObjectRef<Coin> top = stack->back();
      timeline.InsertCallback(bounceStart + appearing.IntervalBetweenCoinsBounce() * static_cast<float>(x), [top] {
        if (Coin* c = top.Get()) c->BounceOnAppear();
      });
    }

  ObjectRef<PlayingField> self = this;
  timeline.OnComplete([self, onComplete = std::move(onComplete)] {
    PlayingField* field = self.Get();
    if (!field) return;
    for (auto& [c, slot] : field->_coordsToSlots)
      if (FieldSlot* s = slot.Get(); s && (s->CoveredInIce() || s->Locked() || s->HasBarrel())) s->SmoothShow();
    if (onComplete) onComplete();
  });

  // The lambda is a coroutine and captures nothing: captures would live in the lambda object,
  // which is gone once GridAppear returns, while parameters are copied into the coroutine's own
  // frame.
  auto opening = [](PlayingField* field, float wait) -> Task {
    co_await Delay(wait, field->_cancellationToken);
    const JuiceSettings& j = FieldJuice();
    field->_moveActive = false;
    field->UpdateSlotsContent();
    // Both timers start from now; otherwise the first Update after the opening could find them
    // already due.
    field->_nextInactivityJumpTime = field->Now() + j.CommonCoinsMovement().InactivityDurationBeforeCoinJump();
    field->_nextSparkTime = field->Now() + j.Vfxs().IntervalBetweenCoinSparks();
    field->_gridAppeared = true;  // opens the field to taps
  };
  opening(this, timeline.Duration()).Forget();
}

// [SECTION] Idle sparkles

void PlayingField::SparkRandomCoin() {
  // Update calls this once _nextSparkTime has passed. Returning early leaves that time alone, so
  // another pick follows on the next frame.
  if (_coordsToCoins.Empty()) return;
  const auto& entry = ListExtensions::Random(_coordsToCoins.Entries());
  if (entry.second.empty()) return;  // the next frame tries again
  Coin* top = entry.second.back().Get();
  FieldSlot* slot = SlotAt(entry.first);
  if (!top || !slot) return;
  const auto& vfxs = FieldJuice().Vfxs();
  _nextSparkTime = Now() + vfxs.IntervalBetweenCoinSparks();
  // The sparkles of one coin are staggered: a start delay of 0.3 with an interval of 0.1 gives
  // 0.3, 0.4, 0.5.
  float delay = vfxs.InitStartDelayRange().Random();
  for (const glm::vec3& spot : top->RandomizedVfxSparkSpawnPositions()) {
    // Idle decoration: the window may draw the sparkles at its idle rate.
    if (GameObject* spark = FieldEffects::Spawn(vfxs.IdleSparkVfx(), spot, &slot->Owner(), delay))
      for (ParticleSystem* system : spark->GetComponentsInChildren<ParticleSystem>(true)) system->Ambient = true;
    delay += vfxs.IntervalBetweenSingleSparks();
  }
}

}  // namespace mf
