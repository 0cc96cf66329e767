#pragma once
#include <cstdint>
#include <string>

namespace mf {

// How the main loop runs; filled from the command line (AppOptions) or by tests.
struct LoopOptions {
  std::string Title = "Mintfall";
  bool Headless = false;  // no window, no GL, virtual clocks with FixedStep
  int Width = 540;        // window size (or the virtual screen when headless)
  int Height = 960;
  bool Fullscreen = false;
  int64_t MaxFrames = -1;  // < 0: until quit
  double FixedStep = 1.0 / 60.0;
  std::string ScreenshotPath;  // PNG of the last frame; needs a window
  bool Vsync = true;
};

}  // namespace mf
