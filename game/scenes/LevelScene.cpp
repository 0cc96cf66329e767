#include "game/scenes/LevelScene.hpp"

#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Shader.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/GroundLook.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/UIShufflingMessage.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/boosters/BoosterHammer.hpp"
#include "game/ui/UIBoosters.hpp"
#include "game/presentation/CameraController.hpp"
#include "game/services/Services.hpp"
#include "game/ui/UIMovesTracker.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

namespace {

constexpr glm::vec4 SkyColor{0.33f, 0.50f, 0.80f, 1.f};
constexpr glm::vec4 GroundColor{0.27f, 0.41f, 0.69f, 1.f};
constexpr float GroundSize = 80.f;
constexpr float GroundDepth = 0.45f;  // below the slot tiles, so it never hides a piece
constexpr glm::vec3 HammerRestingPlace{6.f, 6.f, 0.f};  // beside and above the field, out of sight

// No game manager here: the scene runs its one level itself. Finishing a level only
// records how it ended; the field stays as the level left it.
class SceneHost : public Component, public LevelHost {
public:
  Level* CurrentLevel() override { return Runs.Get(); }
  void FinishLevel(bool success, bool) override {
    if (Result->Finished) return;
    Result->Finished = true;
    Result->Won = success;
  }

  ObjectRef<Level> Runs;
  std::shared_ptr<LevelScene::Outcome> Result = std::make_shared<LevelScene::Outcome>();
  Subscription NoMovesLeft;  // the ear on the moves tracker that hears a loss
};

}  // namespace

LevelScene::Built LevelScene::Build(World& world, const LevelFile& file, Interface ui) {
  Built built;

  // The rig stands still here: the camera rests on the level's action mark, framed to the
  // screen every frame.
  CameraController& rig = CameraController::Create(world, glm::vec3(0.f), glm::vec3(0.f));
  rig.SetStill(true);
  Transform& pivot = *rig.Pivot();
  pivot.SetPosition(file.APCameraLocation.Position);
  pivot.SetEulerAngles(file.APCameraLocation.EulerAngles);
  Camera& camera = *rig.GetCamera();
  camera.Mode = Projection::Orthographic;
  camera.OrthographicSize = file.OrthographicCameraSize;
  camera.ClearColor = SkyColor;
  Camera::SetMain(&camera);
  built.MainCamera = &camera;

  GameObject& sun = world.Create("Sun");
  sun.GetTransform().SetEulerAngles({50.f, 30.f, 0.f});
  sun.AddComponent<Light>();

  GameObject& ground = world.Create("Background");
  ground.GetTransform().SetPosition({0.f, -GroundDepth, 0.f});
  auto groundMaterial = std::make_shared<Material>(Shader::Find("Unlit"), "Background");
  groundMaterial->SetColor(GroundColor);
  ground.AddComponent<MeshRenderer>(GroundLook::Plane(GroundSize), groundMaterial);

  MovesTracker& tracker = world.Create("MovesTracker").AddComponent<MovesTracker>();
  built.Tracker = &tracker;
  if (ui == Interface::PlayHud) {
    built.Hud = PlayHud::Build(world);
    built.Manager = built.Hud.Manager;
    UIShufflingMessage::Build(built.Hud.HudCanvas->Owner());
    tracker.SetUIMovesTracker(built.Hud.Moves);
    // The boosters charge the progress of the process-wide store (in memory unless the
    // program chose another), and show in the action phase beside the goals and moves.
    built.Progress = &world.Create("PlayerProgressManager").AddComponent<PlayerProgressManager>();
    GameObject& hud = built.Hud.HudCanvas->Owner();
    built.Boosters = &UIBoosters::Create(hud, hud);
    built.Boosters->SetHammer(&BoosterHammer::Create(world.Create("Boosters"), HammerRestingPlace));
    std::vector<UIStateViewData> views = built.Manager->StateViews();
    for (UIStateViewData& view : views)
      if (view.uIState == UIState::ActionPhase) view.activeElements.emplace_back(built.Boosters);
    built.Manager->SetStateViews(std::move(views));
  } else {
    built.Manager = &world.Create("UIManager").AddComponent<UIManager>();
  }
  built.Manager->Init();

  const LevelBuilder::Built level = LevelBuilder::Build(world, file);
  built.LevelComponent = level.LevelComponent;
  built.Field = level.Field;

  auto& host = world.Create("LevelHost").AddComponent<SceneHost>();
  built.Result = host.Result;
  host.NoMovesLeft = tracker.NoMovesLeftEvent.Subscribe([result = host.Result] { result->Lost = true; });
  host.Runs = level.LevelComponent;
  Level::Host.Connect(host, &host);
  ObjectRef<Level> levelRef = level.LevelComponent;
  rig.FramedField = [levelRef] {
    const Level* l = levelRef.Get();
    return CameraController::Framed{l ? l->Field() : nullptr, l ? l->OrthographicCameraSize() : 5.f};
  };
  Services::Camera.Connect(rig, &rig);

  // The game manager enters the action phase before the level starts; the level's Start
  // then begins play (moves, camera, spawn, appearance).
  built.Manager->ChangeState(UIState::ActionPhase);
  return built;
}

LevelScene::Built LevelScene::Load(World& world, const std::filesystem::path& levelFile, Interface ui) {
  return Build(world, LevelFile::Load(levelFile, ContentDatabase::Instance()), ui);
}

}  // namespace mf
