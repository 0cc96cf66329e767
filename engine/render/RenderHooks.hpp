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
  // This run takes pictures of its frames (--shot-on and the like): smooth the edges even
  // where the driver renders in software. A --screenshot run counts without this call.
  static void NoteCapturing();
};

}  // namespace mf
