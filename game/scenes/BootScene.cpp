/*
 * Builds the start-up scene from the loading screen's design record. The game scene's loader is
 * registered first, then the loading screen is created, and the application manager comes last
 * because it is handed both the scene name and the screen. The pointers returned refer to objects
 * that belong to the world.
 */
#include "game/scenes/BootScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/SceneLoader.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/presentation/AppManager.hpp"
#include "game/presentation/LoadingScreenDesign.hpp"
#include "game/presentation/SceneTransitionController.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/services/Services.hpp"

namespace mf {

BootScene::Built BootScene::Build(World& world) {
  const LoadingScreenDesign design = LoadingScreenDesign::Load(ContentDatabase::Instance());
  const SettingsFacade* settings = SettingsFacade::Instance();
  // The fallback of 1.2 applies only when there is no settings facade; otherwise the start-up
  // settings decide.
  const float fill = settings ? settings->StartupSettings().LoadingScreenDuration() : 1.2f;

  // The game scene's data is read on the main thread when it is built; its preload only
  // reports that nothing is left to decode.
  SceneLoader::Register(design.GameEntrySceneName, {[](SceneLoadContext& context) { context.ReportProgress(1.f); },
                                                    [](World& w, SceneLoadContext&) { GameScene::Build(w); }});

  Built built;
  built.LoadingScreen = &SceneTransitionController::Create(world, design, fill);
  Services::LoadingScreen.Connect(*built.LoadingScreen, built.LoadingScreen);
  GameObject& app = world.Create("AppManager");
  // Kept inactive until every setter below has run, so the manager first becomes active with its
  // scene name, times and loading screen in place.
  app.SetActive(false);
  built.App = &app.AddComponent<AppManager>();
  built.App->SetTargetFramerate(design.TargetFramerate);
  built.App->SetGameEntrySceneName(design.GameEntrySceneName);
  built.App->SetLoadingScreenTime(design.LoadingScreenTime);
  built.App->SetSceneTransitionController(built.LoadingScreen);
  app.SetActive(true);
  return built;
}

}  // namespace mf
