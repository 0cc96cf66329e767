/*
 * Clears the engine's shared state in one pass: the built-in systems first, then the callbacks
 * that other layers added.
 */
#include "engine/platform/EngineContext.hpp"

#include <vector>

#include "engine/input/Input.hpp"
#include "engine/platform/FramePacer.hpp"
#include "engine/platform/FrameStats.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"

namespace mf {

namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void EngineContext::Reset() {
  TweenManager::Get().Clear();
  Scheduler::Get().Clear();
  Time::Reset();
  Input::Reset();
  FrameStats::Reset();
  FramePacer::Reset();
  // Callbacks stay registered after the pass. None may call AddReset from here, because growing
  // the vector would invalidate this loop.
  for (auto& reset : Resets()) reset();
}

void EngineContext::AddReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

}  // namespace mf
