#pragma once
#include <functional>

#include "engine/tween/Tween.hpp"

namespace mf {

// The on-screen moves counter as the moves tracker drives it. The screen implements it;
// the tracker knows only this, so the flow sits below the screens.
class MovesView {
public:
  virtual ~MovesView() = default;
  virtual void Initialize(int initMoves) = 0;
  virtual void UpdateMovesLeft(int movesLeft, bool firstUpdate) = 0;
  virtual void UpdateVisibility(bool visible) = 0;
  virtual void UpdateUnlimitedMoves(bool unlimitedMoves) = 0;
  // `onComplete` runs when the defeat animation ends.
  virtual void StartDefeatAnimation(std::function<void()> onComplete) = 0;
  // Hides the counter until the next action phase; may return no tween.
  virtual Tween MoveToVictoryScreenLocation() = 0;
};

}  // namespace mf
