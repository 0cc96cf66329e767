#pragma once
#include <cstdint>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/tutorial/TutorialAct.hpp"

namespace mf {

class FieldSlot;
class TutorialHand;

// The random-hint act: a given number of times, after a pause that starts once the last
// move has played out, the hand points at a random slot that would merge, until the player
// starts a move (on any slot). The candidates are listed once per hint; a field without
// any waits for the next settled move and looks again.
class TutorialControls : public TutorialAct {
public:
  void SetTimesHintShown(int32_t times) { _timesHintShown = times; }
  void SetDelay(float seconds) { _delay = seconds; }
  int32_t HintsShown() const { return _hintsShown; }
  // The hand is on the screen, and the slot it points at.
  bool HandShown() const;
  const FieldSlot* PointedSlot() const { return _pointed.Get(); }

  void Launch() override;
  // The field's TurnPerformed: the hand goes and the end of the move is awaited.
  void TurnPerformed();

protected:
  // Every frame: the hint routine. Must not touch the field.
  void Update() override;
  // On destruction: drops the hand and the subscription.
  void OnDestroy() override;

private:
  enum class Step { Idle, AwaitSettle, Pause, AwaitNoMove, Pick, AwaitMove, AwaitRetry, Done };
  void Finish();

  int32_t _timesHintShown = 3;
  float _delay = 1.f;
  int32_t _hintsShown = 0;
  bool _waitingForTurnCompletion = false;
  bool _sawMove = false;
  double _pauseEnd = 0;
  Step _step = Step::Idle;
  ObjectRef<TutorialHand> _hand;
  ObjectRef<FieldSlot> _pointed;
  Subscription _turns;
};

}  // namespace mf
