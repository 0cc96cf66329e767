#pragma once
#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace mf {

class World;

namespace detail {
struct SceneLoadState;
}

// Handed to a scene's preload (on its loading thread) and then to its build (main thread).
class SceneLoadContext {
public:
  explicit SceneLoadContext(std::string sceneName) : _sceneName(std::move(sceneName)) {}
  SceneLoadContext(const SceneLoadContext&) = delete;
  SceneLoadContext& operator=(const SceneLoadContext&) = delete;

  const std::string& SceneName() const { return _sceneName; }
  // Preload: the share of its work done, 0..1 (the operation shows 0..0.9). Never goes back.
  void ReportProgress(float fraction);
  // Preload: true once the load is abandoned (the program is ending); return early.
  bool IsCancelled() const { return _cancelled.load(); }
  // Preload: a warning line, printed on the main thread at the next frame step.
  void Warn(std::string line);

  // What the preload made, for the build: decoded clips, baked atlases, CPU-side meshes.
  std::any Data;

private:
  friend struct detail::SceneLoadState;
  std::string _sceneName;
  std::atomic<float> _fraction{0};
  std::atomic<bool> _cancelled{false};
  std::mutex _warnMutex;
  std::vector<std::string> _warnings;
};

// A scene is code: a preload that runs on a loading thread and may only decode and compute
// (no engine objects, no GL), and a build that runs on the main thread and creates the
// scene's objects (World::Create puts them into the new scene).
struct SceneDefinition {
  std::function<void(SceneLoadContext&)> Preload;
  std::function<void(World&, SceneLoadContext&)> Build;
};

// Handle of one background load; copies share the same load.
class SceneLoadOperation {
public:
  SceneLoadOperation() = default;
  bool Valid() const { return static_cast<bool>(_state); }
  const std::string& SceneName() const;
  // 0..0.9 while the preload runs, 0.9 once the data is loaded and the scene awaits
  // activation, 1 when it is active.
  float Progress() const;
  // True once the scene is active, or the load has failed.
  bool IsDone() const;
  bool HasFailed() const;
  const std::string& Error() const;
  // While false, a loaded scene waits at 0.9. True by default.
  bool AllowSceneActivation() const;
  void SetAllowSceneActivation(bool allow);

private:
  friend class SceneLoader;
  explicit SceneLoadOperation(std::shared_ptr<detail::SceneLoadState> state) : _state(std::move(state)) {}
  std::shared_ptr<detail::SceneLoadState> _state;
};

// Scenes by name and their loading. Loaded scenes become active in the order they were
// asked for, one per frame step: the previous active scene is unloaded (objects kept across
// scenes survive), a new scene of that name becomes active and the build fills it.
class SceneLoader {
public:
  static void Register(const std::string& name, SceneDefinition definition);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();

  // Starts the preload on its own thread (on this one in a headless run, so it repeats
  // frame for frame). An unknown name gives an operation that is done
  // and failed, with one error line.
  static SceneLoadOperation LoadSceneAsync(const std::string& name);
  // Preloads on this thread and activates at once; false (one line) when it failed.
  static bool LoadScene(World& world, const std::string& name);

  // The frame step (main thread): prints the loading threads' warnings, reports failed
  // preloads, activates the next loaded scene that is allowed to.
  static void Step(World& world);
  // Registers Step(World::Current()) in the main loop's EndFrame stage, and at shutdown
  // abandons loads still running.
  static void Install();
  static Event<const std::string&>& SceneActivated();
  // Loads asked for and not yet done.
  static size_t PendingCount();
  // Abandons every load (waits for their threads) and forgets every scene (tests).
  static void Reset();
};

}  // namespace mf
