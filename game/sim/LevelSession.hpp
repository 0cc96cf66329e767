#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "engine/core/ObjectRef.hpp"
#include "game/field/GridCoords.hpp"
#include "game/scenes/LevelScene.hpp"

namespace mf {

class Camera;
class Level;
class MovesTracker;
class PlayingField;
class UIBoosters;
class World;
struct LevelFile;

// One level played by the simulator: the game's level scene (camera at the level's action
// mark, moves tracker, UI state machine in the action phase, the level built from its file)
// with the questions a bot or a scenario asks of it between frames.
class LevelSession {
public:
  using Interface = LevelScene::Interface;
  LevelSession(World& world, const LevelFile& file, Interface ui = Interface::Bare);
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  Level& GetLevel() const { return *_level; }
  PlayingField& Field() const { return *_field; }
  MovesTracker& Tracker() const { return *_tracker; }
  Camera& MainCamera() const { return *_camera; }
  // The booster panel (null when built without the HUD).
  UIBoosters* Boosters() const { return _boosters.Get(); }

  bool Won() const;
  bool Lost() const;
  bool Over() const { return Won() || Lost(); }
  // The field has appeared and no turn runs: a press would start one.
  bool ReadyForTap() const;
  // No turn runs and no goal trail is in flight (the state after a tap has played out).
  bool Settled() const;
  // Where a slot's centre is on the screen (pixels, origin top-left).
  glm::vec2 ScreenPointOf(GridCoords coords) const;

  static constexpr int ScreenWidth = 540;
  static constexpr int ScreenHeight = 960;

private:
  ObjectRef<Level> _level;
  ObjectRef<PlayingField> _field;
  ObjectRef<MovesTracker> _tracker;
  ObjectRef<Camera> _camera;
  ObjectRef<UIBoosters> _boosters;
  std::shared_ptr<const LevelScene::Outcome> _outcome;
};

}  // namespace mf
