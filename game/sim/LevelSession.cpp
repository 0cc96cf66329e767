/*
 * Builds one level scene and keeps references to its parts, then answers between-frame questions
 * by reading those parts live. Nothing is cached, so an answer holds only until the next frame or
 * tap.
 */
#include "game/sim/LevelSession.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/ui/UIBoosters.hpp"

namespace mf {

LevelSession::LevelSession(World& world, const LevelFile& file, Interface ui) {
  Camera::SetScreenSize(ScreenWidth, ScreenHeight);
  LevelScene::Built built = LevelScene::Build(world, file, ui);
  _level = built.LevelComponent;
  _field = built.Field;
  _tracker = built.Tracker;
  _camera = built.MainCamera;
  _boosters = built.Boosters;
  _outcome = built.Result;
}

LevelSession::~LevelSession() = default;

// A win counts from either source, the recorded outcome or the level's own check, whichever shows
// it first.
bool LevelSession::Won() const {
  const Level* level = _level.Get();
  return (_outcome && _outcome->Won) || (level && level->CompleteWithVictory());
}

// A win overrides a recorded loss, so Won and Lost are never both true.
bool LevelSession::Lost() const { return _outcome && _outcome->Lost && !Won(); }

bool LevelSession::ReadyForTap() const {
  const PlayingField* field = _field.Get();
  return field && field->GridAppeared() && !field->MoveActive() && !field->ControlsLocked();
}

// A destroyed field counts as settled, so waiting on it ends, while ReadyForTap answers false for
// it.
bool LevelSession::Settled() const {
  const PlayingField* field = _field.Get();
  return !field || (!field->MoveActive() && field->GoalTrailsInFlight() == 0);
}

// Returns (-1, -1), a point off the screen, when the field, the slot or the camera is gone.
glm::vec2 LevelSession::ScreenPointOf(GridCoords coords) const {
  const FieldSlot* slot = _field ? _field->SlotAt(coords) : nullptr;
  if (!slot || !_camera) return {-1.f, -1.f};
  return glm::vec2(_camera->WorldToScreenPoint(slot->GetTransform().Position()));
}

}  // namespace mf
