#pragma once
#include "engine/core/World.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/platform/FrameDriver.hpp"

namespace mf::test {

// A world stepped through the engine's frame driver, headless, a fixed step a frame. Every
// run starts from a fresh engine context, and pending waits end before the objects they
// belong to go.
class Frames {
public:
  Frames() { EngineContext::Reset(); }
  ~Frames() {
    EngineContext::Reset();
    world.Clear();
  }
  Frames(const Frames&) = delete;
  Frames& operator=(const Frames&) = delete;

  void Frame(float dt = 1.f / 60.f) { FrameDriver::Step(world, dt); }
  // Frames until at least `seconds` have passed.
  void Run(float seconds, float dt = 1.f / 60.f) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) Frame(dt);
  }

  World world;
};

}  // namespace mf::test
