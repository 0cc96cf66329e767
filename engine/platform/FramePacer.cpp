/*
 * Works out how soon the next picture is needed. Game code reports into one shared Motion, and
 * Measure merges it with tweens, animations, scheduler waits and added sources; the highest pace
 * and the earliest wake time win.
 */
#include "engine/platform/FramePacer.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"

namespace mf {

namespace {

struct State {
  FramePacer::Motion Reported;
  std::vector<std::pair<int, FramePacer::Source>> Sources;
  int NextId = 1;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void FramePacer::RequestFrame() { S().Reported.Raise(Pace::Full); }
void FramePacer::RequestAmbientFrame() { S().Reported.Raise(Pace::Ambient); }
void FramePacer::WakeIn(double gameSeconds) { S().Reported.WakeIn(gameSeconds); }
void FramePacer::WakeInRealTime(double realSeconds) { S().Reported.WakeInRealTime(realSeconds); }

int FramePacer::AddSource(Source source) {
  const int id = S().NextId++;
  S().Sources.emplace_back(id, std::move(source));
  return id;
}

void FramePacer::RemoveSource(int id) {
  std::erase_if(S().Sources, [&](const auto& s) { return s.first == id; });
}

FramePacer::Motion FramePacer::Measure() {
  State& state = S();
  // Reports are taken and cleared before the sources run, so a source must raise the Motion it is
  // given: a RequestFrame call from inside it would count only for the next Measure.
  Motion motion = std::exchange(state.Reported, Motion{});
  if (TweenManager::Get().ActiveCount() > 0) motion.Raise(Pace::Full);

  size_t moving = 0, ambient = 0;
  AnimationSystem::Get().CountMoving(moving, ambient);
  if (moving > 0) motion.Raise(Pace::Full);
  if (ambient > 0) motion.Raise(Pace::Ambient);

  const Scheduler::Due due = Scheduler::Get().NextDue();
  // Next-frame and predicate waits are polled every frame; timers only when due.
  if (due.EveryFrame) motion.Raise(Pace::Full);
  // Due times are absolute while WakeIn takes a delay: due at 12.5 with the clock at 12 gives 0.5,
  // and an overdue timer gives 0.
  motion.WakeIn(due.GameTime - Time::GameTime());
  motion.WakeInRealTime(due.RealTime - Time::RealTime());

  for (auto& [id, source] : state.Sources) source(motion);
  return motion;
}

void FramePacer::Reset() { S().Reported = Motion{}; }

}  // namespace mf
