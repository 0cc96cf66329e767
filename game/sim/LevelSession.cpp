#include "game/sim/LevelSession.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/ui/UIManager.hpp"

namespace mf {

LevelSession::LevelSession(World& world, const LevelFile& file) {
  Camera::SetScreenSize(ScreenWidth, ScreenHeight);
  GameObject& cameraObject = world.Create("Main Camera");
  cameraObject.GetTransform().SetPosition(file.APCameraLocation.Position);
  cameraObject.GetTransform().SetEulerAngles(file.APCameraLocation.EulerAngles);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.Mode = Projection::Orthographic;
  camera.OrthographicSize = file.OrthographicCameraSize;
  Camera::SetMain(&camera);
  _camera = &camera;
  GameObject& sun = world.Create("Sun");
  sun.GetTransform().SetEulerAngles({50.f, 30.f, 0.f});
  sun.AddComponent<Light>();

  _tracker = &world.Create("MovesTracker").AddComponent<MovesTracker>();
  UIManager& ui = world.Create("UIManager").AddComponent<UIManager>();
  ui.Init();
  _ui = &ui;

  LevelBuilder::Built built = LevelBuilder::Build(world, file);
  _level = built.LevelComponent;
  _field = built.Field;
  Level::Calls.CurrentLevel = [level = _level] { return level.Get(); };
  Level::Calls.FinishLevel = [this](bool success, bool) { _finishedWin |= success; };
  Level::Calls.AimCamera = [camera = _camera](const glm::vec3&, GameObject* destination, GameObject*) {
    Camera* c = camera.Get();
    if (!c || !destination) return;
    c->GetTransform().SetPosition(destination->GetTransform().Position());
    c->GetTransform().SetRotation(destination->GetTransform().Rotation());
  };
  _noMovesLeft = _tracker->NoMovesLeftEvent.Subscribe([this] { _lost = !Won(); });
  // The game manager enters the action phase before the level starts; the level's Start
  // then begins play.
  ui.ChangeState(UIState::ActionPhase);
}

LevelSession::~LevelSession() { Level::Calls = {}; }

bool LevelSession::Won() const {
  const Level* level = _level.Get();
  return _finishedWin || (level && level->CompleteWithVictory());
}

bool LevelSession::ReadyForTap() const {
  const PlayingField* field = _field.Get();
  return field && field->GridAppeared() && !field->MoveActive() && !field->ControlsLocked();
}

bool LevelSession::Settled() const {
  const PlayingField* field = _field.Get();
  return !field || (!field->MoveActive() && field->GoalTrailsInFlight() == 0);
}

glm::vec2 LevelSession::ScreenPointOf(GridCoords coords) const {
  const FieldSlot* slot = _field ? _field->SlotAt(coords) : nullptr;
  if (!slot || !_camera) return {-1.f, -1.f};
  return glm::vec2(_camera->WorldToScreenPoint(slot->GetTransform().Position()));
}

}  // namespace mf
