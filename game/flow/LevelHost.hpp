#pragma once
#include "game/services/NotConnected.hpp"

namespace mf {

class Level;

// What a level asks of whoever runs it: the game manager in the game, the level scene in
// headless runs.
class LevelHost {
public:
  virtual ~LevelHost() = default;
  virtual Level* CurrentLevel() = 0;
  // GameManager.FinishLevel(success, withoutTransition).
  virtual void FinishLevel(bool success, bool withoutTransition) = 0;
};

class NullLevelHost : public LevelHost {
public:
  Level* CurrentLevel() override { return nullptr; }
  void FinishLevel(bool, bool) override { _note.Say(); }

private:
  NotConnected _note{"level: nothing runs the levels (no game manager); a finished level goes nowhere"};
};

}  // namespace mf
