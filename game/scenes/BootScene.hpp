#pragma once

namespace mf {

class AppManager;
class SceneTransitionController;
class World;

// The scene the game starts in: the application manager and the loading screen, both kept
// across the change of scene, and the game scene registered with the scene loader under
// the start-up record's entry name, to be loaded behind the bar.
class BootScene {
public:
  struct Built {
    AppManager* App = nullptr;
    SceneTransitionController* LoadingScreen = nullptr;
  };
  // Throws ContentError when the start-up record is bad.
  static Built Build(World& world);
};

}  // namespace mf
