/*
 * Loads registered scenes in two phases: a preload that may run on its own thread, then a build on
 * the thread that calls Step. LoadSceneAsync queues a shared state and returns a handle to it;
 * Step takes finished states from the front of the queue, joins their threads and activates them
 * in request order. LoadScene does both phases at once and bypasses the queue. Install must have
 * hooked Step into the main loop, or something else must call it, for queued loads to finish.
 */
#include "engine/platform/SceneLoader.hpp"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <thread>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"

namespace mf {

namespace detail {
// Shared by the queue, the handles and the loading thread. The worker touches the Context,
// PreloadError and Loaded; the flags and Error below them are plain fields and belong to the
// thread that steps the loader. Worker must be joined before the last reference goes, since
// destroying a joinable std::thread ends the process.
struct SceneLoadState {
  explicit SceneLoadState(const std::string& name) : Context(name) {}
  SceneDefinition Definition;
  SceneLoadContext Context;
  std::thread Worker;
  std::atomic<bool> Loaded{false};  // the preload has returned or thrown
  std::string PreloadError;         // written by the worker before Loaded
  bool AllowActivation = true;
  bool Done = false;
  bool Failed = false;
  std::string Error;

  float Fraction() const { return Context._fraction.load(); }
  void Cancel() { Context._cancelled.store(true); }
  // Swaps the list out under the lock, so the logging happens without holding up a worker that
  // wants to add a line.
  std::vector<std::string> TakeWarnings() {
    std::lock_guard lock(Context._warnMutex);
    return std::exchange(Context._warnings, {});
  }
};
}  // namespace detail

using detail::SceneLoadState;

namespace {

std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

// Catches everything because an exception leaving a thread function would terminate the process.
void RunPreload(SceneLoadState& state) {
  try {
    if (state.Definition.Preload) state.Definition.Preload(state.Context);
  } catch (...) {
    state.PreloadError = Describe(std::current_exception());
  }
  // Set after a failure too. The release store pairs with the acquire loads in Step and Progress,
  // which is what lets them read PreloadError without a lock.
  state.Loaded.store(true, std::memory_order_release);
}

struct Loader {
  std::map<std::string, SceneDefinition> Definitions;
  std::deque<std::shared_ptr<SceneLoadState>> Queue;
  Event<const std::string&> Activated;
};

Loader& State() {
  static Loader* loader = new Loader();  // never destroyed: loading threads may still hold states
  return *loader;
}

void FlushWarnings(SceneLoadState& state) {
  for (auto& line : state.TakeWarnings()) Log::Warning("{}", line);
}

// A failed load also counts as done, so code polling IsDone must check HasFailed as well.
void Fail(SceneLoadState& state, std::string error) {
  Log::Error("{}", error);
  state.Failed = true;
  state.Done = true;
  state.Error = std::move(error);
}

void Join(SceneLoadState& state) {
  if (state.Worker.joinable()) state.Worker.join();
}

// Preload finished: unload the previous scene, build the new one into a fresh active scene.
void Activate(World& world, SceneLoadState& state) {
  const std::string& name = state.Context.SceneName();
  // Checked before the world is touched, which is why a failed preload leaves the current scene in
  // place.
  if (!state.PreloadError.empty()) {
    Fail(state, "scene '" + name + "': preload failed: " + state.PreloadError + "; the current scene stays");
    return;
  }
  Scene& previous = world.ActiveScene();
  Scene& next = world.CreateScene(name);
  // The new scene becomes active before the old one is unloaded, so the world is not left with an
  // unloaded active scene. The persistent scene is never unloaded, even if it was the active one.
  world.SetActiveScene(next);
  if (&previous != &world.PersistentScene()) world.UnloadScene(previous);
  try {
    if (state.Definition.Build) state.Definition.Build(world, state.Context);
  } catch (...) {
    // The switch has already happened, so after a failed build the new scene stays active with
    // whatever Build had made.
    Fail(state, "scene '" + name + "': build failed: " + Describe(std::current_exception()));
    return;
  }
  // Set before the event, so a handler that looks at the operation sees it finished. Failed loads
  // do not raise the event.
  state.Done = true;
  State().Activated.Raise(name);
}

std::string KnownNames() {
  std::string out;
  for (auto& [name, def] : State().Definitions) out += (out.empty() ? "" : ", ") + name;
  return out.empty() ? "none" : out;
}

}  // namespace

// [SECTION] SceneLoadContext

void SceneLoadContext::ReportProgress(float fraction) {
  if (!(fraction >= 0)) fraction = 0;  // NaN too
  fraction = std::min(fraction, 1.f);
  float seen = _fraction.load();
  // A failed exchange reloads seen, so the test runs again against the newest value. Progress
  // therefore never falls: reporting 0.4 after 0.6 changes nothing.
  while (fraction > seen && !_fraction.compare_exchange_weak(seen, fraction)) {
  }
}

void SceneLoadContext::Warn(std::string line) {
  std::lock_guard lock(_warnMutex);
  _warnings.push_back(std::move(line));
}

// [SECTION] SceneLoadOperation

const std::string& SceneLoadOperation::SceneName() const {
  static const std::string none;
  return _state ? _state->Context.SceneName() : none;
}

// The preload fills the first 0.9 and activation the rest: a preload reporting 0.5 shows 0.45, and
// a finished one shows 0.9 until the scene is built. A failed load never shows 1.
float SceneLoadOperation::Progress() const {
  if (!_state) return 0;
  if (_state->Done && !_state->Failed) return 1;
  if (_state->Loaded.load(std::memory_order_acquire) && _state->PreloadError.empty()) return 0.9f;
  return 0.9f * _state->Fraction();
}

bool SceneLoadOperation::IsDone() const { return _state && _state->Done; }
bool SceneLoadOperation::HasFailed() const { return _state && _state->Failed; }

const std::string& SceneLoadOperation::Error() const {
  static const std::string none;
  return _state ? _state->Error : none;
}

bool SceneLoadOperation::AllowSceneActivation() const { return _state && _state->AllowActivation; }

void SceneLoadOperation::SetAllowSceneActivation(bool allow) {
  if (_state) _state->AllowActivation = allow;
}

// [SECTION] SceneLoader

void SceneLoader::Register(const std::string& name, SceneDefinition definition) {
  // Registering a name again replaces its definition; loads already requested keep the copy they
  // took.
  State().Definitions[name] = std::move(definition);
}

bool SceneLoader::Has(const std::string& name) { return State().Definitions.count(name) != 0; }

std::vector<std::string> SceneLoader::Names() {
  std::vector<std::string> out;
  for (auto& [name, def] : State().Definitions) out.push_back(name);
  return out;
}

SceneLoadOperation SceneLoader::LoadSceneAsync(const std::string& name) {
  auto state = std::make_shared<SceneLoadState>(name);
  auto it = State().Definitions.find(name);
  if (it == State().Definitions.end()) {
    // The handle comes back already failed and is never queued, so callers can treat it like any
    // other failed load.
    Fail(*state, "scene loader: no scene named '" + name + "' (known: " + KnownNames() + ")");
    return SceneLoadOperation(state);
  }
  // Must be copied before the thread starts, because the worker reads it without a lock.
  state->Definition = it->second;
  // A headless run steps a virtual clock and must repeat frame for frame: a loading thread
  // would let the scheduler pick the frame the scene starts on, so the preload runs here.
  const bool sameThread = MainLoop::IsOpen() && MainLoop::Options().Headless;
  if (state->Definition.Preload && sameThread)
    RunPreload(*state);
  else if (state->Definition.Preload)
    state->Worker = std::thread([state] { RunPreload(*state); });  // the thread keeps its state alive
  else
    state->Loaded.store(true);
  // Even a scene without a preload waits here for a Step, so the world never changes inside this
  // call.
  State().Queue.push_back(state);
  return SceneLoadOperation(state);
}

bool SceneLoader::LoadScene(World& world, const std::string& name) {
  auto it = State().Definitions.find(name);
  if (it == State().Definitions.end()) {
    Log::Error("scene loader: no scene named '{}' (known: {})", name, KnownNames());
    return false;
  }
  SceneLoadState state(name);
  state.Definition = it->second;
  // Runs on the calling thread, so the state can live on the stack and has no worker to join.
  RunPreload(state);
  FlushWarnings(state);
  Activate(world, state);
  return !state.Failed;
}

void SceneLoader::Step(World& world) {
  auto& queue = State().Queue;
  // Covers the whole queue, so warnings from loads further back appear while the front one is
  // still running.
  for (auto& state : queue) FlushWarnings(*state);
  while (!queue.empty()) {
    auto state = queue.front();
    // Only the front is looked at: a slow load holds back those behind it, even if they are ready.
    if (!state->Loaded.load(std::memory_order_acquire)) return;
    Join(*state);
    // Picks up warnings added between the first flush and the end of the preload.
    FlushWarnings(*state);
    if (state->PreloadError.empty() && !state->AllowActivation) return;  // waits at 0.9
    // Popped before activation, so a load requested from Build or a handler joins a queue that no
    // longer holds this one. The local shared_ptr keeps the state alive meanwhile.
    queue.pop_front();
    // A failed preload does not use up the frame: with a failed A ahead of a ready B, one Step
    // reports A and activates B. A failed build does use it up.
    bool activated = state->PreloadError.empty();
    Activate(world, *state);
    if (activated) return;  // one activation per frame step
  }
}

void SceneLoader::Install() {
  MainLoop::AddHook(FrameStage::EndFrame, [](const FrameInfo&) {
    if (World::HasCurrent()) Step(World::Current());
  });
  MainLoop::AddHook(FrameStage::Shutdown, [](const FrameInfo&) {
    // Cancel all before joining any, so the workers can wind down side by side. Cancelling only
    // sets a flag; each join still waits for its preload to return.
    for (auto& state : State().Queue) state->Cancel();
    for (auto& state : State().Queue) Join(*state);
    State().Queue.clear();
  });
}

Event<const std::string&>& SceneLoader::SceneActivated() { return State().Activated; }

size_t SceneLoader::PendingCount() { return State().Queue.size(); }

// Joins every worker before dropping its state, as at shutdown, and forgets the definitions too.
// Subscribers of SceneActivated are kept.
void SceneLoader::Reset() {
  for (auto& state : State().Queue) state->Cancel();
  for (auto& state : State().Queue) Join(*state);
  State().Queue.clear();
  State().Definitions.clear();
}

}  // namespace mf
