/*
 * Checks the transform tweens and small helpers for sequences. The tween tests start a tween on
 * the fixture's one object, drive the tween clock by hand in fixed frames and read the transform
 * back, so they never wait for real time. The shuffle test seeds the random source before each
 * shuffle, which makes the order repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <numeric>
#include <set>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/platform/Random.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/common/IEnumerableExtensions.hpp"
#include "game/common/ListExtensions.hpp"
#include "game/common/TransformExtensions.hpp"

using namespace mf;

namespace {

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Steps the tween clock in fixed frames.
void StepTweens(float seconds, float step = 0.05f) {
  // The small tolerance keeps rounding in t from adding a frame: 0.2 s at 0.05 s gives four steps,
  // not five.
  for (float t = 0; t < seconds - 1e-6f; t += step) TweenManager::Get().Step(step, step);
}

class TweenTest : public ::testing::Test {
protected:
  // This body runs before the members are destroyed, so the engine state is reset while _world
  // still exists.
  ~TweenTest() override { EngineContext::Reset(); }
  World _world;
  // Bound from _world, as _t is from _go, so the three members must stay declared in this order.
  GameObject& _go = _world.Create("Target");
  Transform& _t = _go.GetTransform();
};

}  // namespace

TEST_F(TweenTest, ScaleNoiseFollowsTheCurveWhateverFrom) {
  Tween tween = TransformExtensions::ScaleNoise(_t, {9, 9, 9}, AnimationCurve::Constant(0, 1, 0.5f), 0.4f);
  StepTweens(0.2f);
  EXPECT_TRUE(Near(_t.LocalScale(), {0.5f, 0.5f, 0.5f}));
  // Now 0.5 s have passed, more than the tween's 0.4 s, so it has ended and the scale rests at the
  // curve's value.
  StepTweens(0.3f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(Near(_t.LocalScale(), {0.5f, 0.5f, 0.5f}));
}

TEST_F(TweenTest, VerticalLocalNoiseArcsAndLandsOnTarget) {
  // Rises to 1 at the middle and falls back to 0 at the end.
  AnimationCurve arc({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  glm::vec3 from{0, 0, 0}, to{2, 0, 4};
  float highest = 0;
  TransformExtensions::VerticalLocalNoise(_t, from, to, arc, 1.f).OnUpdate([&] {
    highest = std::max(highest, _t.LocalPosition().y);
  });
  StepTweens(1.2f);
  EXPECT_GT(highest, 0.2f);
  EXPECT_TRUE(Near(_t.LocalPosition(), to));
}

TEST_F(TweenTest, PositionToBlendsFromTheStartByTheClampedCurve) {
  _t.SetPosition({1, 0, 0});
  // Overshoots to 2 on the way: the blend is clamped, so it never passes the target.
  AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
  glm::vec3 to{3, 0, 0};
  float furthest = 0;
  // Without a `from`, the blend starts where the transform is. Unclamped, the curve's 2 would
  // carry x to 1 + 2 * (3 - 1) = 5.
  TransformExtensions::PositionTo(_t, to, overshoot, 0.5f).OnUpdate([&] {
    furthest = std::max(furthest, _t.Position().x);
  });
  StepTweens(0.6f);
  EXPECT_LE(furthest, 3.f + 1e-4f);
  EXPECT_TRUE(Near(_t.Position(), to));

  TransformExtensions::PositionTo(_t, {0, 0, 0}, {0, 0, 10}, AnimationCurve::Linear(0, 0, 1, 1), 1.f);
  // One frame of a 1 s linear move over 10 units brings z to about 0.5.
  StepTweens(0.05f);
  EXPECT_LT(_t.Position().z, 1.f);  // restarted from the given `from`, not from x = 3
  EXPECT_NEAR(_t.Position().x, 0.f, 1e-4f);
}

TEST_F(TweenTest, TweensEndWithTheirObject) {
  Tween tween = TransformExtensions::ScaleNoise(_t, {}, AnimationCurve::Constant(0, 1, 2), 1.f);
  _world.Destroy(&_go);
  _world.FlushDestroyed();
  StepTweens(0.1f);  // must not write into the destroyed transform
  EXPECT_FALSE(tween.IsActive());
}

TEST(RandomOrder, ShufflePermutesAndRepeatsWithTheSeed) {
  std::vector<int> items(20);
  std::iota(items.begin(), items.end(), 0);
  Random::Seed(11);
  auto first = IEnumerableExtensions::Shuffle(items);
  Random::Seed(11);
  auto again = IEnumerableExtensions::Shuffle(items);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, items);
  // Multisets compare values with their counts, so a lost or doubled item shows although the order
  // differs.
  std::multiset<int> a(first.begin(), first.end()), b(items.begin(), items.end());
  EXPECT_EQ(a, b);
  EXPECT_TRUE(IEnumerableExtensions::Shuffle(std::vector<int>{}).empty());

  std::set<std::string> picked;
  std::vector<std::string> names{"a", "b", "c"};
  for (int i = 0; i < 100; ++i) picked.insert(ListExtensions::Random(names));
  EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));
}

TEST(RandomOrder, DoCallsOncePerElement) {
  int calls = 0;
  IEnumerableExtensions::Do(std::vector<int>{7, 8, 9}, [&] { ++calls; });
  EXPECT_EQ(calls, 3);
  // Calling an empty std::function throws std::bad_function_call, so Do has to test for one first.
  IEnumerableExtensions::Do(std::vector<int>{1}, std::function<void()>());  // absent action: nothing
}
