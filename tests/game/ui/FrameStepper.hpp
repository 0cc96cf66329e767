#pragma once
#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"

namespace mf::test {

// A world stepped by hand in the frame order of the game (clocks, starts, updates, tasks,
// tweens, late updates, animation players, destruction) with a fixed step; every run
// starts from zero.
class FrameStepper {
public:
  FrameStepper() { Reset(); }
  ~FrameStepper() { Reset(); }

  void Frame(float dt = 1.f / 60.f) {
    Time::Advance(dt);
    world.RunStarts();
    world.RunUpdates();
    Scheduler::Get().Step();
    TweenManager::Get().Step(Time::DeltaTime(), Time::RealDeltaTime());
    world.RunLateUpdates();
    AnimationSystem::Get().Step(Time::DeltaTime());
    world.FlushDestroyed();
  }
  // Frames until at least `seconds` have passed.
  void Run(float seconds, float dt = 1.f / 60.f) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) Frame(dt);
  }

  World world;

private:
  static void Reset() {
    TweenManager::Get().Clear();
    Scheduler::Get().Clear();
    Time::Reset();
  }
};

}  // namespace mf::test
