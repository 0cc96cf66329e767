#pragma once

namespace mf {

// Plugs every engine layer into the main loop's stages, once, before MainLoop::Open: the
// renderer, the UI, audio, haptics and scene loading. The game and the headless simulator
// share it, so both run the same frame.
class EngineSetup {
public:
  static void Install();
};

}  // namespace mf
