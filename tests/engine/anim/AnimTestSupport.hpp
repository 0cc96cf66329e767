/*
 * A base for animation tests: they build objects in a fresh world, step the shared animation
 * system by hand, and read results from stub components that record events and opacity.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/IClipEventReceiver.hpp"
#include "engine/anim/IOpacityTarget.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace mf::test {

// Records the clip events its object receives; `Then` runs after each.
struct Recorder : Component, IClipEventReceiver {
  std::vector<std::string> Calls;
  std::function<void(std::string_view)> Then;
  void OnClipEvent(std::string_view method) override {
    // Copied into an owned string before the hook runs, so a hook sees a list that already holds
    // this event.
    Calls.emplace_back(method);
    if (Then) Then(method);
  }
};

struct Fader : Component, IOpacityTarget {
  float Value = 1;
  float Opacity() const override { return Value; }
  void SetOpacity(float opacity) override { Value = opacity; }
};

class AnimTest : public ::testing::Test {
protected:
  static void Animate(float dt) { AnimationSystem::Get().Step(dt); }
  World world;
};

}  // namespace mf::test
