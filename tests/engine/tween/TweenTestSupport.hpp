#pragma once
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/Tweens.hpp"
#include "tests/support/Frames.hpp"

namespace mf::test {

inline bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}
// Same orientation (q and -q are one rotation).
inline bool SameRotation(const glm::quat& a, const glm::quat& b, float eps = 1e-4f) {
  return std::abs(std::abs(glm::dot(a, b)) - 1.f) < eps;
}

class TweenTest : public ::testing::Test {
protected:
  void TearDown() override { Tweens::SetRandomSource(nullptr); }
  static void Step(float game, float real = -1) { TweenManager::Get().Step(game, real < 0 ? game : real); }
  // One whole frame of the world, for tests that destroy objects.
  void Frame(float dt) { frames.Frame(dt); }
  Frames frames;
  World& world = frames.world;
};

}  // namespace mf::test
