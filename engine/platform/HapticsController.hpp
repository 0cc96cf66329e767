#pragma once
#include <SDL_gamecontroller.h>

#include "engine/platform/HapticsBackend.hpp"

namespace mf {

// Rumbles the first connected game controller. Looks for one when a rumble comes and none
// is open (or the open one was unplugged); without a controller a rumble does nothing.
// SDL ends a rumble only while events are pumped, which the main loop does every frame.
class HapticsController : public HapticsBackend {
public:
  HapticsController();
  ~HapticsController() override;
  HapticsController(const HapticsController&) = delete;
  HapticsController& operator=(const HapticsController&) = delete;

  const char* Name() const override { return "game controller"; }
  void Play(const Rumble& rumble) override;
  bool HasController();

private:
  bool _initialised = false;
  SDL_GameController* _controller = nullptr;
};

}  // namespace mf
