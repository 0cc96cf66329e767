/*
 * Runs the hint as a step machine advanced by Update: Launch arms it, Choose picks a coin and a
 * neighbour, AwaitHand holds the hand back for the delay, AwaitWood keeps both pictures over their
 * slots, and AwaitRetry sits out a move when there was nothing to pick. The destruction event
 * hides the pictures and raises a flag; the next Update sees the flag and finishes the act. Losing
 * the field or leaving play ends it by the same path, through Finish.
 */
#include "game/tutorial/TutorialWoodenCoin.hpp"

#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/time/Clock.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/tutorial/TutorialHand.hpp"

namespace mf {

namespace {
constexpr float MarkerSize = 190.f;
}

bool TutorialWoodenCoin::HandShown() const { return _hand && _hand->IsShown(); }
bool TutorialWoodenCoin::MarkerShown() const { return _marker && _marker->Owner().ActiveSelf(); }

void TutorialWoodenCoin::Launch() {
  PlayingField* field = Field();
  // The step check makes a repeated call do nothing, so there is one subscription. Without a field
  // the step stays Idle, and a later Launch can still start the act.
  if (!field || _step != Step::Idle) return;
  _destroyed = field->UniqueDestructionPerformed.Subscribe([this] { WoodDestroyed(); });
  if (GameObject* layer = Layer()) {
    if (!_marker) {
      GameObject& markerObject = layer->GetWorld().Create("WoodHint", &layer->GetTransform());
      RectTransform& rect = RectTransform::Of(markerObject);
      rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
      rect.SetSizeDelta({MarkerSize, MarkerSize});
      auto& marker = markerObject.AddComponent<Image>();
      marker.SetSprite(Sprite::Circle());
      marker.SetColor({1.f, 0.86f, 0.36f, 0.4f});
      marker.SetRaycastTarget(false);
      markerObject.SetActive(false);
      _marker = &marker;
    }
    if (!_hand) _hand = &TutorialHand::Create(*layer, "WoodHintHand");
  }
  // Reached without a layer too: the steps then run with no pictures, which is why the uses of the
  // marker and the hand check for null.
  _step = Step::Choose;
}

void TutorialWoodenCoin::WoodDestroyed() {
  if (TutorialHand* hand = _hand.Get()) {
    hand->Stop();
    hand->Hide();
  }
  if (Image* marker = _marker.Get()) marker->Owner().SetActive(false);
  // Finish resets the subscription this call arrives through, so it is left to the next Update and
  // not run from inside the event.
  _woodDestroyed = true;
}

void TutorialWoodenCoin::Update() {
  if (_step == Step::Idle || _step == Step::Done) return;
  PlayingField* field = Field();
  if (!field || !InPlay() || _woodDestroyed) {
    Finish();
    return;
  }
  switch (_step) {
    case Step::Choose: {
      // Every breakable coin with a neighbour that would break it, listed once.
      const std::vector<FieldSlot*> clickable = field->GetClickableSlots();
      std::vector<std::pair<FieldSlot*, std::vector<FieldSlot*>>> pairs;
      for (FieldSlot* wood : field->GetSlotsWithBreakableCoins()) {
        std::vector<FieldSlot*> near = field->GetSlotsNearBreakableCoins(*wood, clickable);
        if (!near.empty()) pairs.emplace_back(wood, std::move(near));
      }
      if (pairs.empty()) {
        // Cleared so that only a move seen from here on counts: the retry needs MoveActive true in
        // one frame and false in a later one.
        _sawMove = false;
        _step = Step::AwaitRetry;
        return;
      }
      auto& [wood, near] = pairs[PickIndex(pairs.size())];
      _marked = wood;
      _pointed = near[PickIndex(near.size())];
      if (Image* marker = _marker.Get()) marker->Owner().SetActive(true);
      // With the default delay of 1, a choice made at game time 12 brings the hand in the first
      // frame at 13 or later.
      _handAt = Time::GameTime() + _delayBeforeHand;
      _step = Step::AwaitHand;
      Place();
      return;
    }
    case Step::AwaitHand:
      // Repeated on each waiting frame, because a slot's screen point shifts when the field's
      // framing does.
      Place();
      if (Time::GameTime() < _handAt) return;
      if (TutorialHand* hand = _hand.Get()) {
        hand->Show();
        hand->Play();
      }
      _step = Step::AwaitWood;
      Place();
      return;
    case Step::AwaitWood: Place(); return;
    case Step::AwaitRetry:
      if (field->MoveActive()) {
        _sawMove = true;
      } else if (_sawMove) {
        _step = Step::Choose;
      }
      return;
    case Step::Idle:
    case Step::Done: return;
  }
}

void TutorialWoodenCoin::Place() {
  const PlayingField* field = Field();
  if (!field) return;
  if (const FieldSlot* marked = _marked.Get(); marked && _marker)
    RectTransform::Of(_marker->Owner()).SetScreenPosition(TutorialHand::SlotScreenPoint(*field, *marked));
  if (const FieldSlot* pointed = _pointed.Get(); pointed && _hand)
    _hand->PointAt(TutorialHand::SlotScreenPoint(*field, *pointed));
}

void TutorialWoodenCoin::Finish() {
  _step = Step::Done;
  _destroyed.Reset();
  if (TutorialHand* hand = _hand.Get()) {
    hand->Stop();
    hand->Hide();
  }
  if (Image* marker = _marker.Get()) marker->Owner().SetActive(false);
  MarkFinished();
}

void TutorialWoodenCoin::OnDestroy() {
  _destroyed.Reset();
  if (TutorialHand* hand = _hand.Get()) GetWorld().Destroy(&hand->Owner());
  if (Image* marker = _marker.Get()) GetWorld().Destroy(&marker->Owner());
}

}  // namespace mf
