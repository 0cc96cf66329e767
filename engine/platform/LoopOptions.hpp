#pragma once
#include <array>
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
  // Window mode never runs faster than this, also where vsync is missing (Xvfb, some
  // drivers): a frame is the same slice of time for the player everywhere. <= 0: free.
  double TargetFrameRate = 60.0;
  // While nothing moves the window draws nothing and waits for input until the next thing
  // due; idle decoration alone (FramePacer ambient motion) is drawn at this rate, "on twos"
  // as hand-drawn animation runs: a sparkle or a slow spin still reads as motion. <= 0: at
  // the full rate.
  double AmbientFrameRate = 12.0;
  // Draw every frame even when nothing moves (measuring what a drawn frame costs).
  bool AlwaysRedraw = false;
  // What the window shows from the moment it opens until the first frame is drawn: the
  // game's loading look, presented before audio, fonts, shaders and content are touched.
  std::array<float, 4> LoadingColor{0.f, 0.f, 0.f, 1.f};
  // Redraw the whole frame each time it is drawn, not only the rectangles that changed.
  bool FullRedraw = false;
};

}  // namespace mf
