#pragma once
#include "game/services/NotConnected.hpp"

namespace mf {

// The start-up loading screen, which the game manager dismisses when no level follows.
class LoadingScreenService {
public:
  virtual ~LoadingScreenService() = default;
  virtual void Hide() = 0;
};

class NullLoadingScreen : public LoadingScreenService {
public:
  void Hide() override { _note.Say(); }

private:
  NotConnected _note{"loading screen: not connected; nothing to dismiss"};
};

}  // namespace mf
