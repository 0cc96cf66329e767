#pragma once
#include "game/services/NotConnected.hpp"

namespace mf {

// The level road map between levels.
class RoadService {
public:
  virtual ~RoadService() = default;
  virtual void SetVisible(bool visible) = 0;
  // The road follower moves on to the next level's node.
  virtual void Move() = 0;
};

class NullRoad : public RoadService {
public:
  void SetVisible(bool) override { _note.Say(); }
  void Move() override { _note.Say(); }

private:
  NotConnected _note{"road: no road map connected; the start screen shows none"};
};

}  // namespace mf
