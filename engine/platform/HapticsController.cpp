/*
 * Holds at most one open SDL controller and sends rumbles to it; Play looks for a device through
 * HasController each time.
 */
#include "engine/platform/HapticsController.hpp"

#include <SDL.h>

#include "engine/platform/Log.hpp"

namespace mf {

HapticsController::HapticsController() {
  // SDL counts subsystem starts, so the destructor quits only after a successful one.
  _initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!_initialised) Log::Warning("haptics: no game controller support ({}); no rumble", SDL_GetError());
}

HapticsController::~HapticsController() {
  if (_controller) SDL_GameControllerClose(_controller);
  if (_initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool HapticsController::HasController() {
  if (!_initialised) return false;
  if (_controller && !SDL_GameControllerGetAttached(_controller)) {
    SDL_GameControllerClose(_controller);
    _controller = nullptr;
  }
  // Stops at the first controller that opens; a failed open leaves null, and the next index is
  // tried.
  for (int i = 0; !_controller && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
  return _controller != nullptr;
}

void HapticsController::Play(const Rumble& rumble) {
  if (HasController()) SDL_GameControllerRumble(_controller, rumble.Low, rumble.High, rumble.Milliseconds);
}

}  // namespace mf
