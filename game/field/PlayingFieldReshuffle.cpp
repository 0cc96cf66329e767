// Reshuffle when no merge is possible, the field's appearance, and idle sparkles.
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/WaitFor.hpp"
#include "game/common/IEnumerableExtensions.hpp"
#include "game/common/ListExtensions.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldEffects.hpp"
#include "game/field/FieldJuice.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/field/UIShufflingMessage.hpp"

namespace mf {

// [SECTION] Reshuffle

std::vector<GridCoords> PlayingField::ReshuffleCoordinates() const {
  std::vector<GridCoords> out;
  for (auto& [c, stack] : _coordsToCoins) {
    if (stack.size() == 1) {
      // A lone unique coin keeps its place; inside a taller stack it moves with it.
      const Coin* only = stack.front().Get();
      if (only && only->Data() && only->Data()->Type() != CoinType::Mergeable) continue;
    }
    out.push_back(c);
  }
  return out;
}

Sequence PlayingField::Reshuffle() {
  if (UIShufflingMessage* message = UIShufflingMessage::Instance.Get()) message->Show();

  std::vector<GridCoords> coords = ReshuffleCoordinates();
  std::vector<CoinStack> stacks;
  stacks.reserve(coords.size());
  for (GridCoords c : coords) stacks.push_back(std::move(StackOf(c)));

  // Bounded: some fields cannot make a move in any arrangement (too few stacks sharing a
  // top denomination). After the bound the fallback below makes one.
  _lastReshuffleAttempts = 0;
  _lastReshuffleFallback = false;
  bool clickable = false;
  while (!clickable && _lastReshuffleAttempts < MaxReshuffleAttempts) {
    stacks = IEnumerableExtensions::Shuffle(stacks);
    for (size_t i = 0; i < coords.size(); ++i) StackOf(coords[i]) = stacks[i];
    ++_lastReshuffleAttempts;
    clickable = HasClickableSlot();
  }
  std::vector<GridCoords> shown = coords;
  if (!clickable) {
    _lastReshuffleFallback = true;
    ReshuffleFallback(shown);
  }

  // Presentation only from here: the stacks already stand where they belong.
  const auto& movement = FieldJuice().CommonCoinsMovement();
  for (GridCoords c : shown) {
    FieldSlot* slot = SlotAt(c);
    for (auto& coin : StackOf(c))
      if (Coin* piece = coin.Get()) piece->GetTransform().SetParent(&slot->GetTransform(), true);
  }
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
  const UIShufflingMessage* message = UIShufflingMessage::Instance.Get();
  all.AppendInterval(message ? message->HideDuration() : UIShufflingMessage::DefaultHideDuration);
  return all;
}

void PlayingField::ReshuffleFallback(std::vector<GridCoords>& shown) {
  auto openWithStack = [&](GridCoords c) {
    const CoinStack* stack = StackAt(c);
    if (!IsOpen(c) || !stack || stack->empty()) return false;
    const Coin* top = stack->back().Get();
    return top && top->Data() && top->Data()->Type() != CoinType::Escapable;  // nothing stacks on a crystal
  };
  auto addShown = [&](GridCoords c) {
    if (std::find(shown.begin(), shown.end(), c) == shown.end()) shown.push_back(c);
  };
  // A copy of a mergeable top coin on a neighbouring stack makes the pair clickable. The
  // rearranged stacks take it first, so that lone unique coins stay alone where possible.
  const std::vector<GridCoords> rearranged = shown;
  for (bool rearrangedOnly : {true, false}) {
    for (auto& [c, stack] : _coordsToCoins) {
      if (!IsOpen(c)) continue;
      Coin* top = TopCoin(c);
      if (!top || !top->Data() || top->Data()->Type() != CoinType::Mergeable) continue;
      for (const NeighbourEntry& entry : _neighbours.Of(c)) {
        if (entry.Blocked || !openWithStack(entry.Coords)) continue;
        if (rearrangedOnly && std::find(rearranged.begin(), rearranged.end(), entry.Coords) == rearranged.end())
          continue;
        SpawnSingleCoin(entry.Coords, top->Data());
        addShown(entry.Coords);
        return;
      }
    }
  }
  // No mergeable top anywhere: two ordinary coins on a neighbouring pair.
  const CoinData* kind = nullptr;
  for (const CoinsWithProbability& entry : _design.CommonCoins)
    if (entry.Data && entry.Data->Type() == CoinType::Mergeable) {
      kind = entry.Data;
      break;
    }
  if (kind) {
    for (auto& [c, stack] : _coordsToCoins) {
      if (!openWithStack(c)) continue;
      for (const NeighbourEntry& entry : _neighbours.Of(c)) {
        if (entry.Blocked || !openWithStack(entry.Coords)) continue;
        SpawnSingleCoin(c, kind);
        SpawnSingleCoin(entry.Coords, kind);
        addShown(c);
        addShown(entry.Coords);
        return;
      }
    }
  }
  Log::Warning("field: no arrangement of this field allows a move (no two neighbouring open stacks)");
}

// [SECTION] Appearance

void PlayingField::GridAppear(std::function<void()> onComplete) {
  const JuiceSettings& juice = FieldJuice();
  const auto& appearing = juice.LevelAppearing();
  const int rows = _design.Rows;
  const int columns = _design.Columns;
  Sequence timeline = Sequence::Create().SetLink(Owner());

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

  auto opening = [](PlayingField* field, float wait) -> Task {
    co_await Delay(wait, field->_cancellationToken);
    const JuiceSettings& j = FieldJuice();
    field->_moveActive = false;
    field->UpdateSlotsContent();
    field->_nextInactivityJumpTime = field->Now() + j.CommonCoinsMovement().InactivityDurationBeforeCoinJump();
    field->_nextSparkTime = field->Now() + j.Vfxs().IntervalBetweenCoinSparks();
    field->_gridAppeared = true;  // opens the field to taps
  };
  opening(this, timeline.Duration()).Forget();
}

// [SECTION] Idle sparkles

void PlayingField::SparkRandomCoin() {
  if (_coordsToCoins.Empty()) return;
  const auto& entry = ListExtensions::Random(_coordsToCoins.Entries());
  if (entry.second.empty()) return;  // the next frame tries again
  Coin* top = entry.second.back().Get();
  FieldSlot* slot = SlotAt(entry.first);
  if (!top || !slot) return;
  const auto& vfxs = FieldJuice().Vfxs();
  _nextSparkTime = Now() + vfxs.IntervalBetweenCoinSparks();
  float delay = vfxs.InitStartDelayRange().Random();
  for (const glm::vec3& spot : top->RandomizedVfxSparkSpawnPositions()) {
    FieldEffects::Spawn(vfxs.IdleSparkVfx(), spot, &slot->Owner(), delay);
    delay += vfxs.IntervalBetweenSingleSparks();
  }
}

}  // namespace mf
