#pragma once

namespace mf {

struct FrameInfo;

// Plugs the UI into the main loop:
//   SDL events  -> ImGui (its windows) and the focused input field;
//   PreUpdate   -> screen size, then the pointer's UI events; a press that lands on the UI
//                  (or on an ImGui window) is consumed so the world never sees it;
//   GlStartup / GlShutdown -> the ImGui renderer;
//   RenderUI    -> canvases drawn;
//   RenderOverlay, last -> the ImGui frame ends (overlay hooks with a lower order draw
//                  ImGui windows before it).
// Headless runs get the same input step and no drawing.
class UIFrameHooks {
public:
  static constexpr int InputOrder = 0;
  static constexpr int FrameEndOrder = 1 << 30;

  // Idempotent; call before MainLoop::Open (the GL hooks need to be in by then).
  static void Install();
  static void Uninstall();
  static bool Installed();

  // The PreUpdate step on its own: reads Input and feeds the UI (tests call it directly).
  static void PointerStep(const FrameInfo& info);
};

}  // namespace mf
