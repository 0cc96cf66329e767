#pragma once
#include "engine/core/Event.hpp"
#include "game/services/NotConnected.hpp"

namespace mf {

// The switches of the cheats panel that the flow reads.
class CheatsService {
public:
  virtual ~CheatsService() = default;
  virtual bool UnlimitedMoves() = 0;
  // Raised with the new value when the unlimited-moves switch changes.
  virtual Event<bool>& UnlimitedMovesUpdated() = 0;
  virtual bool SmoothLevelTransition() = 0;
};

// Without a panel: moves are counted and level transitions are smooth.
class NullCheats : public CheatsService {
public:
  bool UnlimitedMoves() override {
    _note.Say();
    return false;
  }
  Event<bool>& UnlimitedMovesUpdated() override { return _neverRaised; }
  bool SmoothLevelTransition() override {
    _note.Say();
    return true;
  }

private:
  NotConnected _note{"cheats: no cheats panel connected; moves are counted, level transitions smooth"};
  Event<bool> _neverRaised;
};

}  // namespace mf
