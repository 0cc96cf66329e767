#pragma once
#include "game/services/NotConnected.hpp"

namespace mf {

// The world-bending shader values, on for the road map and off in play.
class WorldBendingService {
public:
  virtual ~WorldBendingService() = default;
  virtual void Enable(bool on) = 0;
};

class NullWorldBending : public WorldBendingService {
public:
  void Enable(bool) override { _note.Say(); }

private:
  NotConnected _note{"world bending: not connected; the world is drawn flat"};
};

}  // namespace mf
