#pragma once

namespace mf {

class FrameCompositor;
class Renderer;

// Plugs the world renderer into the main loop: the cameras' screen size follows the
// drawable every frame (headless too, so taps convert the same way), the renderer is made
// with the GL context, draws the current world at Render3D and is freed at GlShutdown.
// Frames are composed (FrameCompositor): Render3D starts the frame and redraws what changed
// of the world; the interface reports its own changes at the end of RenderOverlay; right
// after it the frame is composed and copied into the window, before screenshots read it.
// --full-redraw redraws every frame whole; MINTFALL_DAMAGE_CHECK=N compares every Nth
// frame with a full redraw and logs a summary line at the end.
class RenderHooks {
public:
  // Adds the hooks once; later calls do nothing.
  static void Install();
  static void Uninstall();
  // The renderer of the running window; null when headless or before the first GL frame.
  static Renderer* Active();
  // The frame compositor of the running window, or null.
  static FrameCompositor* ActiveCompositor();
  // This run takes pictures of its frames (--shot-on and the like): the pictures are read
  // smoothed, as every frame of the game's renderer is.
  static void NoteCapturing();
};

}  // namespace mf
