#pragma once
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Sequence.hpp"

namespace mf {

class MovesView;

// The moves budget of the level being played. The level hands it the budget, the field
// reports every turn's start and end, and when a turn ends with no move left the tracker
// announces it once. It also drives the moves display.
class MovesTracker : public Component {
public:
  static inline ObjectRef<MovesTracker> Instance;

  void SetUIMovesTracker(MovesView* display);
  MovesView* Display() const;

  // Called by the level when it enters play. A negative budget switches counting off.
  void InitForLevel(int moves, bool movesEnabled, bool movesUnlimited);
  // Called by the field when a tap begins a turn; spends the move at once.
  void MoveStarted();
  // Called by the field once a turn (or a hammer or merge-all booster) has fully settled.
  void MoveFinished();
  int MovesLeft() const { return _movesLeft; }
  Event<> NoMovesLeftEvent;

  // Hides the moves display until the next action phase; the returned sequence is empty
  // and completes on the next tween update.
  Sequence InitiateVictorySequence();
  // Starts the display's defeat animation; `onComplete` runs when that animation ends.
  Sequence InitiateDefeatSequence(std::function<void()> onComplete);

  // Handler of the cheats panel's UnlimitedMovesUpdated.
  void OnUnlimitedMovesUpdated(bool value);

protected:
  // When created: takes the process-wide slot. Must not reach other managers.
  void Awake() override;
  // Before the first frame: links to the cheats panel and applies its current switch.
  void Start() override;
  // On destruction: drops the cheats subscription. Must not touch the display.
  void OnDestroy() override;

private:
  bool CountingOff() const;

  ObjectRef<Component> _uiMovesTracker;  // a MovesView
  bool _unlimitedMovesForLevel = false;
  bool _unlimitedMovesFromCheats = false;
  int _movesLeft = 0;
  bool _levelIsOver = true;  // nothing is counted until the first level begins
  Subscription _cheatsSubscription;
};

}  // namespace mf
