/*
 * Steps a small state machine once per Update to show a hand over random clickable slots. Launch
 * moves it out of Idle, each hint then goes through settling, pause, pick and waiting for a move,
 * and Finish closes it when enough hints were shown or play has stopped. The field's TurnPerformed
 * event hides the hand in between.
 */
#include "game/tutorial/TutorialControls.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/time/Clock.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/tutorial/TutorialHand.hpp"

namespace mf {

bool TutorialControls::HandShown() const { return _hand && _hand->IsShown(); }

void TutorialControls::Launch() {
  PlayingField* field = Field();
  // Idle is left for good here, so a second Launch does nothing.
  if (!field || _step != Step::Idle) return;
  _turns = field->TurnPerformed.Subscribe([this] { TurnPerformed(); });
  if (GameObject* layer = Layer(); layer && !_hand) _hand = &TutorialHand::Create(*layer, "HintHand");
  _step = _timesHintShown > 0 ? Step::AwaitSettle : Step::Done;
  if (_step == Step::Done) Finish();
}

void TutorialControls::TurnPerformed() {
  if (TutorialHand* hand = _hand.Get()) {
    hand->Stop();
    hand->Hide();
  }
  _pointed = nullptr;
  // Makes AwaitSettle hold back the pause until this move has played out.
  _waitingForTurnCompletion = true;
}

void TutorialControls::Update() {
  if (_step == Step::Idle || _step == Step::Done) return;
  PlayingField* field = Field();
  if (!field || !InPlay()) {
    Finish();
    return;
  }
  const double now = Time::GameTime();
  // The fallthroughs let one frame pass several steps: once the pause is over and no move is
  // active, the slot is picked in that same frame.
  switch (_step) {
    case Step::AwaitSettle:
      if (_waitingForTurnCompletion) {
        if (field->MoveActive()) return;
        _waitingForTurnCompletion = false;
      }
      _pauseEnd = now + _delay;
      _step = Step::Pause;
      [[fallthrough]];
    case Step::Pause:
      if (now < _pauseEnd) return;
      _step = Step::AwaitNoMove;
      [[fallthrough]];
    case Step::AwaitNoMove:
      if (field->MoveActive()) return;
      _step = Step::Pick;
      [[fallthrough]];
    case Step::Pick: {
      const std::vector<FieldSlot*> candidates = field->GetClickableSlots();
      if (candidates.empty()) {
        _sawMove = false;
        _step = Step::AwaitRetry;
        return;
      }
      _pointed = candidates[PickIndex(candidates.size())];
      if (TutorialHand* hand = _hand.Get()) {
        hand->PointAt(TutorialHand::SlotScreenPoint(*field, *_pointed.Get()));
        hand->Show();
        hand->Play();
      }
      _step = Step::AwaitMove;
      return;
    }
    case Step::AwaitMove:
      if (!field->MoveActive()) {
        // Repeated each frame so the hand follows the camera; TurnPerformed empties _pointed,
        // which stops it.
        if (TutorialHand* hand = _hand.Get(); hand && _pointed)
          hand->PointAt(TutorialHand::SlotScreenPoint(*field, *_pointed.Get()));
        return;
      }
      // A hint counts when the player moves, not when it appears: with three hints wanted, the
      // third move ends the act.
      ++_hintsShown;
      if (_hintsShown >= _timesHintShown) {
        Finish();
        return;
      }
      _step = Step::AwaitSettle;
      return;
    case Step::AwaitRetry:
      // No slot would merge: look again once the next move has played out.
      if (field->MoveActive()) {
        _sawMove = true;
      } else if (_sawMove) {
        // Needs a move seen running and then over; a field that is merely still would give the
        // same empty list.
        _step = Step::Pick;
      }
      return;
    case Step::Idle:
    case Step::Done: return;
  }
}

void TutorialControls::Finish() {
  _step = Step::Done;
  _turns.Reset();
  _pointed = nullptr;
  if (TutorialHand* hand = _hand.Get()) {
    hand->Stop();
    hand->Hide();
  }
  MarkFinished();
}

void TutorialControls::OnDestroy() {
  _turns.Reset();
  // The hand sits on the tutorial layer, not under the level's object, so it must be destroyed
  // separately.
  if (TutorialHand* hand = _hand.Get()) GetWorld().Destroy(&hand->Owner());
}

}  // namespace mf
