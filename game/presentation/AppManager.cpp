/*
 * Boots the game: Awake claims the shared instance and logs a differing frame rate, then Start
 * schedules the loading of the entry scene.
 */
#include "game/presentation/AppManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"
#include "game/presentation/SceneTransitionController.hpp"

namespace mf {

void AppManager::SetSceneTransitionController(SceneTransitionController* controller) {
  _sceneTransitionController = controller;
}

void AppManager::Awake() {
  Instance = this;
  // The window's frame cap is the main loop's; a desktop window has no orientation to force.
  if (MainLoop::IsOpen() && static_cast<int>(MainLoop::Options().TargetFrameRate) != _targetFramerate)
    Log::Info("start-up: {} frames per second asked, the window runs at {}", _targetFramerate,
              MainLoop::Options().TargetFrameRate);
  // Only an object without a parent is registered to survive scene changes.
  if (!Owner().Parent()) GetWorld().KeepAcrossScenes(Owner());
}

void AppManager::Start() {
  // The controller is looked up when the delay ends; if it is gone by then, nothing is loaded.
  Invoke("LoadScene", _loadingScreenTime, [this] {
    if (SceneTransitionController* screen = _sceneTransitionController.Get()) screen->LoadScene(_gameEntrySceneName);
  });
}

}  // namespace mf
