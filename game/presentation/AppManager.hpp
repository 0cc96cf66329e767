#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class SceneTransitionController;

// The boot scene's manager: fixes the frame rate, waits a moment and has the loading screen
// load the game's entry scene. Survives the change of scene.
class AppManager : public Component {
public:
  static inline ObjectRef<AppManager> Instance;

  void SetTargetFramerate(int fps) { _targetFramerate = fps; }
  void SetGameEntrySceneName(std::string name) { _gameEntrySceneName = std::move(name); }
  void SetLoadingScreenTime(float seconds) { _loadingScreenTime = seconds; }
  void SetSceneTransitionController(SceneTransitionController* controller);

  int TargetFramerate() const { return _targetFramerate; }

protected:
  // When created: takes the slot, asks for the frame rate and stays across scene changes.
  void Awake() override;
  // When first active: after the boot wait, the loading screen loads the entry scene.
  void Start() override;

private:
  int _targetFramerate = 60;
  std::string _gameEntrySceneName = "Game";
  float _loadingScreenTime = 0.1f;
  ObjectRef<SceneTransitionController> _sceneTransitionController;
};

}  // namespace mf
