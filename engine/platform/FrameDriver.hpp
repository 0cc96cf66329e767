#pragma once
#include <cstdint>
#include <functional>

#include "engine/platform/FrameStage.hpp"

namespace mf {

class World;

using HookId = uint64_t;
using FrameHook = std::function<void(const FrameInfo&)>;

// The order of a frame's stages, defined once. The main loop runs every frame through it,
// and tests and benchmarks step their worlds through it too:
//   Input frame -> PreUpdate hooks -> clocks advance -> World::RunStarts -> World::RunUpdates
//   -> due delayed calls and resumed tasks -> tweens, then TweenUpdate hooks ->
//   World::RunLateUpdates -> animation players, then Animation hooks -> deferred
//   destruction | Render3D, RenderUI, RenderOverlay hooks (GL only) | EndFrame hooks.
// Hooks of one stage run by ascending order value, then in the order they were added; a
// hook removed during its stage is not called afterwards.
class FrameDriver {
public:
  static HookId AddHook(FrameStage stage, FrameHook hook, int order = 0);
  static void RemoveHook(HookId id);
  static void ClearHooks();
  // A fresh id from the same counter as the stage hooks (the main loop's event hooks).
  static HookId NewHookId();
  static void RunStage(FrameStage stage, const FrameInfo& info);

  // The update half of a frame, up to deferred destruction. `step` is the real time that
  // passed, `rested` the part of it the loop waited on purpose (see Time::Advance);
  // `paused` holds the game clock. Frame and delta times are written into info.
  static void Update(World* world, double step, bool paused, FrameInfo& info, double rested = 0);
  // The drawing stages; the caller has bound and cleared the frame buffer, unless the
  // stages compose the frame themselves and copy all of it into the window (then the
  // clear would only cost a pass over every pixel).
  static void Render(const FrameInfo& info);
  static void SetFramesComposed(bool composed);
  static bool FramesComposed();

  // One headless frame of the world, as the main loop runs it without a window: Update,
  // then the EndFrame hooks. For tests and benchmarks.
  static void Step(World& world, double step = 1.0 / 60.0);
  static void Step(World& world, double step, FrameInfo& info);
};

}  // namespace mf
