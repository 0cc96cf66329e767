/*
 * Keeps the hooks of each frame stage in sorted lists and runs them around the engine's own update
 * steps. Step calls Update and then the EndFrame stage; Update and Render reach the hooks through
 * RunStage, which walks a copy so that hooks may edit the lists. The lists, the id counter and the
 * snapshots are one process-wide state without locks, so calls must not overlap between threads.
 */
#include "engine/platform/FrameDriver.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"

namespace mf {

namespace {

struct Hook {
  HookId Id;
  int Order;
  std::shared_ptr<FrameHook> Call;  // shared so a hook removed mid-stage can still finish
};

struct Hooks {
  std::array<std::vector<Hook>, FrameStageCount> Stages;
  HookId NextId = 1;
  // Snapshots of the stage being walked, one per nesting level, kept with their capacity so
  // that a frame copies hooks without allocating. A deque keeps outer levels in place.
  std::deque<std::vector<Hook>> Snapshots;
  // Number of RunStage walks in progress, and so the index of the next free snapshot.
  size_t Depth = 0;
};

Hooks& State() {
  static Hooks hooks;
  return hooks;
}

bool StillThere(const std::vector<Hook>& list, HookId id) {
  return std::any_of(list.begin(), list.end(), [&](const Hook& h) { return h.Id == id; });
}

}  // namespace

HookId FrameDriver::AddHook(FrameStage stage, FrameHook hook, int order) {
  HookId id = NewHookId();
  auto& list = State().Stages[static_cast<size_t>(stage)];
  // upper_bound lands behind equal orders, which keeps the order of adding: a new 5 among 0, 5, 10
  // goes to index 2.
  auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const Hook& h) { return o < h.Order; });
  list.insert(at, Hook{id, order, std::make_shared<FrameHook>(std::move(hook))});
  return id;
}

// Ids are unique across stages, so every list is searched; an unknown id changes nothing.
void FrameDriver::RemoveHook(HookId id) {
  for (auto& list : State().Stages) std::erase_if(list, [&](const Hook& h) { return h.Id == id; });
}

void FrameDriver::ClearHooks() {
  for (auto& list : State().Stages) list.clear();
}

// The counter only grows and ClearHooks leaves it alone, so an old id cannot remove a newer hook.
HookId FrameDriver::NewHookId() { return State().NextId++; }

void FrameDriver::RunStage(FrameStage stage, const FrameInfo& info) {
  Hooks& state = State();
  auto& list = state.Stages[static_cast<size_t>(stage)];
  if (list.empty()) return;
  if (state.Snapshots.size() <= state.Depth) state.Snapshots.emplace_back();
  // Hooks may add or remove hooks while we walk, or run a stage themselves.
  std::vector<Hook>& snapshot = state.Snapshots[state.Depth];
  snapshot.assign(list.begin(), list.end());
  // The destructor gives the level back even when a hook throws; otherwise Depth would stay raised
  // and later walks would use ever deeper snapshots.
  struct Level {
    Hooks& S;
    std::vector<Hook>& Held;
    ~Level() {
      Held.clear();  // lets go of removed hooks now, keeps the capacity
      --S.Depth;
    }
  } level{state, snapshot};
  ++state.Depth;
  // The live list decides whether a copied hook still runs. A hook added during the walk is not in
  // the copy and waits for the stage's next run.
  for (auto& hook : snapshot)
    if (StillThere(list, hook.Id)) (*hook.Call)(info);
}

void FrameDriver::Update(World* world, double step, bool paused, FrameInfo& info, double rested) {
  Input::NewFrame();
  RunStage(FrameStage::PreUpdate, info);

  Time::SetPaused(paused);
  Time::Advance(step, rested);
  // Filled in only after the clocks advance, so PreUpdate hooks still see the values the caller
  // passed in.
  info.Frame = Time::FrameCount();
  info.DeltaTime = Time::DeltaTime();
  info.RealDeltaTime = Time::RealDeltaTime();

  if (world) {
    world->RunStarts();
    world->RunUpdates();
  }
  Scheduler::Get().Step();
  TweenManager::Get().Step(Time::DeltaTime(), Time::RealDeltaTime());
  RunStage(FrameStage::TweenUpdate, info);
  if (world) world->RunLateUpdates();
  AnimationSystem::Get().Step(Time::DeltaTime());
  RunStage(FrameStage::Animation, info);
  if (world) world->FlushDestroyed();
}

namespace {
bool g_framesComposed = false;
}  // namespace

void FrameDriver::SetFramesComposed(bool composed) { g_framesComposed = composed; }
bool FrameDriver::FramesComposed() { return g_framesComposed; }

void FrameDriver::Render(const FrameInfo& info) {
  RunStage(FrameStage::Render3D, info);
  RunStage(FrameStage::RenderUI, info);
  RunStage(FrameStage::RenderOverlay, info);
}

void FrameDriver::Step(World& world, double step) {
  FrameInfo info;
  info.Headless = true;
  const glm::ivec2 screen = Input::ScreenSize();
  info.DrawableWidth = info.WindowWidth = screen.x;
  info.DrawableHeight = info.WindowHeight = screen.y;
  Step(world, step, info);
}

void FrameDriver::Step(World& world, double step, FrameInfo& info) {
  Update(&world, step, false, info);
  RunStage(FrameStage::EndFrame, info);
}

}  // namespace mf
