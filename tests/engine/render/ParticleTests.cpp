/*
 * Drives particle systems by hand with fixed time steps, so the counts at a given moment can be
 * worked out in advance and no window is needed. The tests set the emission values, call Play or
 * Emit, step the simulation and then look at the particle count, the playing state or the time
 * until something will show. Playing and being alive are separate: a system that has stopped
 * emitting stays alive until its last particle dies.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystem.hpp"

using namespace mf;

class ParticleTest : public ::testing::Test {
protected:
  World world;
  ParticleSystem& Make(GameObject* parent = nullptr) {
    auto& go = world.Create("fx", parent ? &parent->GetTransform() : nullptr);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.PlayOnAwake = false;
    ps.StartLifetime = {1.f, 1.f};
    return ps;
  }
  static void Run(ParticleSystem& ps, float seconds, float step = 0.05f) {
    // The small margin keeps rounding in the running sum from adding a step. For 0.45 s at 0.05 s
    // it gives nine steps, not ten.
    for (float t = 0; t < seconds - 1e-4f; t += step) ps.Simulate(step);
  }
};

TEST_F(ParticleTest, BurstsWaitForTheStartDelayAndFireOnce) {
  ParticleSystem& ps = Make();
  ps.StartDelay = 0.5f;
  ps.Duration = 0.5f;
  ps.Bursts = {{0.f, 10}, {0.2f, 5}, {5.f, 99}};  // the last is past the duration: never
  ps.Play();
  // Counted from Play, the checks fall at 0.45, 0.55, 0.75, 1.25 and 2.25 s. Emission runs from
  // 0.5 to 1.0, with bursts at 0.5 and 0.7; particles live one second, so at 1.25 both bursts
  // still live and at 2.25 both are gone.
  Run(ps, 0.45f);
  EXPECT_EQ(ps.ParticleCount(), 0u);
  Run(ps, 0.1f);
  EXPECT_EQ(ps.ParticleCount(), 10u);
  Run(ps, 0.2f);
  EXPECT_EQ(ps.ParticleCount(), 15u);
  Run(ps, 0.5f);
  EXPECT_FALSE(ps.IsPlaying()) << "not looping: stops after its duration";
  EXPECT_TRUE(ps.IsAlive()) << "its particles still live";
  Run(ps, 1.f);
  EXPECT_EQ(ps.ParticleCount(), 0u);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, RateEmissionSwitchAndLoop) {
  ParticleSystem& ps = Make();
  ps.RateOverTime = 20.f;
  ps.Loop = true;
  // Lifetimes far longer than the test mean that no particle dies, so the counts only add up: 20
  // per second for 0.9 s is 18, plus the burst of 3.
  ps.StartLifetime = {10.f, 10.f};
  ps.Bursts = {{0.f, 3}};
  ps.Play();
  Run(ps, 0.9f);
  EXPECT_NEAR(static_cast<int>(ps.ParticleCount()), 3 + 18, 1);
  ps.EmissionEnabled = false;
  Run(ps, 0.9f);  // crosses the burst that starts the second cycle
  size_t before = ps.ParticleCount();
  EXPECT_NEAR(static_cast<int>(before), 21, 1) << "no rate and no looped burst while switched off";
  EXPECT_TRUE(ps.IsPlaying());
  ps.EmissionEnabled = true;
  Run(ps, 0.9f);  // the third cycle's burst and the rate again
  EXPECT_NEAR(static_cast<int>(ps.ParticleCount()), static_cast<int>(before) + 3 + 18, 1);
  size_t full = ps.ParticleCount();
  // The limit is now below the number already alive. Emit adds nothing, but the surplus is not
  // removed either.
  ps.MaxParticles = 10;
  ps.Emit(100);
  EXPECT_EQ(ps.ParticleCount(), full) << "never above the maximum";
  ps.Stop(true, true);
  EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST_F(ParticleTest, ChildrenPlayStopAndLiveWithTheirParent) {
  ParticleSystem& parent = Make();
  ParticleSystem& child = Make(&parent.Owner());
  child.Bursts = {{0.f, 4}};
  parent.Play();
  EXPECT_TRUE(child.IsPlaying());
  Run(parent, 0.05f);
  Run(child, 0.05f);
  parent.Stop();
  EXPECT_FALSE(child.IsPlaying());
  EXPECT_TRUE(parent.IsAlive()) << "a child's particles keep the effect alive";
  // Passing false leaves the children out, and the parent has no particles of its own.
  EXPECT_FALSE(parent.IsAlive(false));
}

TEST_F(ParticleTest, StartValuesGravityAndPlayOnAwake) {
  auto& go = world.Create("fx");
  go.GetTransform().SetPosition({3, 0, 0});
  auto& ps = go.AddComponent<ParticleSystem>();  // PlayOnAwake by default
  EXPECT_TRUE(ps.IsPlaying());
  ps.SetStartColor({1, 0.5f, 0, 1});
  ps.StartSpeed = {0.f, 0.f};
  ps.GravityModifier = 1.f;
  ps.Shape = ParticleShape::Point;
  ps.Emit(1);
  const auto& p = ps.Particles().front();
  EXPECT_EQ(p.Color, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(p.Position, glm::vec3(3, 0, 0)) << "world space: born at the emitter";
  ps.Simulate(0.5f);
  // One step from rest must already carry the particle more than a unit down, so the speed gained
  // within the step has to count toward its position.
  EXPECT_LT(ps.Particles().front().Position.y, -1.f);
}

TEST_F(ParticleTest, SecondsToNextParticleTellsARestingWindowWhenToWake) {
  constexpr double never = std::numeric_limits<double>::infinity();
  ParticleSystem& ps = Make();
  ps.StartDelay = 0.5f;
  ps.Duration = 1.f;
  ps.StartLifetime = {0.2f, 0.2f};
  ps.Bursts = {{0.f, 2}, {0.6f, 2}};
  ps.Stop(true, true);
  EXPECT_EQ(ps.SecondsToNextParticle(), never) << "not playing";
  ps.Play();
  struct Step {
    float Run;
    double Next;
    const char* When;
  };
  // In time since Play the checks fall at 0.2, 0.55, 0.75, 1.15, 1.45 and 1.65 s. At 0.75 the
  // system is 0.25 s past its delay, the first burst has died after 0.2 s, and the next is due at
  // 0.6, which leaves 0.35. Zero means particles are alive now.
  const Step steps[] = {{0.2f, 0.3, "in its start delay"}, {0.35f, 0.0, "its first burst lives"},
                        {0.2f, 0.35, "between bursts, nothing alive"}, {0.4f, 0.0, "the second burst lives"},
                        {0.3f, 0.05, "no burst left: the end of its duration"}, {0.2f, never, "done"}};
  for (const Step& s : steps) {
    Run(ps, s.Run);
    // Infinity is compared for equality because the difference of two infinities is not a number.
    if (s.Next == never)
      EXPECT_EQ(ps.SecondsToNextParticle(), never) << s.When;
    else
      EXPECT_NEAR(ps.SecondsToNextParticle(), s.Next, 0.03) << s.When;
  }
  ParticleSystem& rate = Make();
  rate.RateOverTime = 1.f;  // emitting, even while nothing lives yet
  rate.Play();
  EXPECT_EQ(rate.SecondsToNextParticle(), 0.0);
}
