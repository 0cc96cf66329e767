#pragma once

namespace mf {

class Renderer;

// Plugs the world renderer into the main loop: the cameras' screen size follows the
// drawable every frame (headless too, so taps convert the same way), the renderer is made
// with the GL context, draws the current world at Render3D and is freed at GlShutdown.
class RenderHooks {
public:
  // Adds the hooks once; later calls do nothing.
  static void Install();
  static void Uninstall();
  // The renderer of the running window; null when headless or before the first GL frame.
  static Renderer* Active();
  // This run takes pictures of its frames (--shot-on and the like): the pictures are read
  // smoothed, as every frame of the game's renderer is.
  static void NoteCapturing();
};

}  // namespace mf
