/*
 * Counts down the moves of the current level and keeps the moves display in step. InitForLevel
 * sets the budget, MoveStarted spends a move, and MoveFinished decides whether the level has run
 * out. Both turn calls pass through CountingOff, so an unlimited level, the cheat or a finished
 * level freezes the count. The display is optional everywhere.
 */
#include "game/flow/MovesTracker.hpp"

#include "game/flow/Level.hpp"
#include "game/flow/MovesView.hpp"
#include "game/services/Services.hpp"

namespace mf {

void MovesTracker::Awake() { Instance = this; }

void MovesTracker::Start() {
  CheatsService& cheats = Services::Cheats.Get();
  _cheatsSubscription = cheats.UnlimitedMovesUpdated().Subscribe([this](bool v) { OnUnlimitedMovesUpdated(v); });
  // Applies the switch as it stands now, since it may have been set before this subscription
  // existed.
  OnUnlimitedMovesUpdated(cheats.UnlimitedMoves());
}

void MovesTracker::OnDestroy() { _cheatsSubscription.Reset(); }

// Held as a Component so that an ObjectRef can refer to it; Display casts back to the view. A view
// that is not a Component ends up as null.
void MovesTracker::SetUIMovesTracker(MovesView* display) { _uiMovesTracker = dynamic_cast<Component*>(display); }
MovesView* MovesTracker::Display() const { return dynamic_cast<MovesView*>(_uiMovesTracker.Get()); }

void MovesTracker::InitForLevel(int moves, bool movesEnabled, bool movesUnlimited) {
  _movesLeft = moves;
  _levelIsOver = false;
  _unlimitedMovesForLevel = movesUnlimited;
  if (MovesView* display = Display()) {
    display->Initialize(moves);
    display->UpdateVisibility(movesEnabled);
    // The level's own flag alone: a cheat switched on before the level keeps the number.
    display->UpdateUnlimitedMoves(movesUnlimited);
    display->UpdateMovesLeft(moves, false);
  }
}

bool MovesTracker::CountingOff() const {
  return _movesLeft < 0 || _unlimitedMovesForLevel || _levelIsOver ||
         Services::Cheats.Get().UnlimitedMoves();
}

void MovesTracker::MoveStarted() {
  if (CountingOff()) return;
  --_movesLeft;
  if (MovesView* display = Display()) display->UpdateMovesLeft(_movesLeft, false);
}

void MovesTracker::MoveFinished() {
  if (CountingOff() || _movesLeft != 0) return;
  // The last move may also win the level, so victory is tried before defeat is announced.
  if (Level* level = Level::Current(); level && level->CompleteWithVictory()) return;
  // Set before raising, so a handler that calls back into MoveFinished finds counting off and the
  // event is not repeated.
  _levelIsOver = true;
  NoMovesLeftEvent.Raise();
}

void MovesTracker::OnUnlimitedMovesUpdated(bool value) {
  _unlimitedMovesFromCheats = value;
  // Either source is enough: turning the cheat off on an unlimited level leaves the display
  // unlimited.
  if (MovesView* display = Display()) display->UpdateUnlimitedMoves(_unlimitedMovesForLevel || value);
}

Sequence MovesTracker::InitiateVictorySequence() {
  Sequence sequence = Sequence::Create();
  if (MovesView* display = Display()) {
    // The display returns no tween: the sequence stays empty and ends on the next update.
    Tween tween = display->MoveToVictoryScreenLocation();
    if (tween.Core()) sequence.Append(tween);
  }
  return sequence;
}

Sequence MovesTracker::InitiateDefeatSequence(std::function<void()> onComplete) {
  Sequence sequence = Sequence::Create();
  // The callback captures this reference rather than the tracker, and looks the display up only
  // when it runs.
  ObjectRef<Component> display = _uiMovesTracker;
  sequence.InsertCallback(0.f, [display, onComplete = std::move(onComplete)] {
    // Without a display there is no defeat animation to wait for.
    if (auto* d = dynamic_cast<MovesView*>(display.Get()))
      d->StartDefeatAnimation(onComplete);
    else if (onComplete)
      onComplete();
  });
  return sequence;
}

}  // namespace mf
