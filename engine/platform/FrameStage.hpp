#pragma once
#include <cstdint>

namespace mf {

// Points of the frame where other layers plug in, in the order they run. Hooks of one
// stage run by ascending order value, then in the order they were added.
enum class FrameStage {
  Startup,        // once before the first frame (window and GL exist if any); no GL calls here
  GlStartup,      // once after Startup, only with a GL context: create GL resources here
  PreUpdate,      // after input, before the clocks: the UI hit-tests and consumes presses; no drawing
  TweenUpdate,    // after Update and the scheduler step: tweens advance; must not pump events
  Animation,      // after LateUpdate: clip players advance and fire clip events
  Render3D,       // GL only, after deferred destruction: draw the world; must not change it
  RenderUI,       // GL only: UI canvases; must not change the world
  RenderOverlay,  // GL only: cheats panel and other overlays, drawn last
  EndFrame,       // after the swap (or where it would be when headless); no drawing
  GlShutdown,     // once at the end, GL still current: free GL resources
  Shutdown,       // once at the end, after GlShutdown; no GL calls here
};
inline constexpr int FrameStageCount = static_cast<int>(FrameStage::Shutdown) + 1;

struct FrameInfo {
  int64_t Frame = 0;  // Time::FrameCount() of this frame (1 for the first frame)
  float DeltaTime = 0;
  float RealDeltaTime = 0;
  bool Headless = false;
  bool HasGl = false;
  int DrawableWidth = 0;  // viewport in pixels; the virtual screen size when headless
  int DrawableHeight = 0;
  int WindowWidth = 0;  // in SDL's window units (mouse coordinates)
  int WindowHeight = 0;
  bool LastFrame = false;  // the loop ends after this frame
};

}  // namespace mf
