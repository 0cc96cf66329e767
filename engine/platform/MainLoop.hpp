#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/FrameDriver.hpp"
#include "engine/platform/FrameStage.hpp"
#include "engine/platform/LoopOptions.hpp"

union SDL_Event;

namespace mf {

class Window;

// Sees every SDL event before Input does (ImGui, UI). Window mode only.
using EventHook = std::function<void(const SDL_Event&)>;

// The program's frame: SDL events to the event hooks and Input, then the frame driver's
// update (clocks paused on focus loss or minimise), its render stages (window mode only),
// a screenshot on the last frame, the swap, and the EndFrame hooks. Stage hooks are the
// frame driver's.
// The world is World::Current() when one exists. Hooks may be added before Open and at any
// time after; a hook removed during its stage is not called afterwards.
class MainLoop {
public:
  static HookId AddHook(FrameStage stage, FrameHook hook, int order = 0);
  static HookId AddEventHook(EventHook hook, int order = 0);
  static void RemoveHook(HookId id);
  static void ClearHooks();  // tests

  // Opens the window and GL context (unless headless) and runs the start-up hooks.
  // On failure prints one line and returns false (no display, no GL 3.3).
  // SIGINT and SIGTERM end the run cleanly from here on. Programs call it first thing, so a
  // signal that arrives while content loads is not fatal; Open calls it too.
  static void CatchStopSignals();
  static bool Open(const LoopOptions& options);
  // Runs one frame; false once the loop should end (quit asked, frame budget spent).
  static bool RunFrame();
  // Shutdown hooks, then closes the window. Safe to call when not open.
  static void Close();
  // Open, frames until the end, Close. Returns the exit status: 0, or 1 on a runtime
  // failure (window, screenshot, an exception escaping a hook). A ContentError escaping a
  // hook closes the loop and is rethrown, for the caller to report as bad content.
  static int Run(const LoopOptions& options);
  // The same, with `load` run once the window shows the loading colour and the start-up
  // hooks ran, before the first frame: content, scenes and the rest load behind a window
  // that is already on screen. Whatever `load` throws is rethrown after the window closes.
  static int Run(const LoopOptions& options, const std::function<void()>& load);

  static void RequestQuit();  // the current frame becomes the last one
  static bool QuitRequested();
  static bool IsOpen();
  static const LoopOptions& Options();
  static const FrameInfo& Info();
  static Window* GetWindow();  // null when headless or closed
  // Asks for a PNG of the last frame (as --screenshot does).
  static void SetScreenshotPath(const std::string& path);
};

}  // namespace mf
