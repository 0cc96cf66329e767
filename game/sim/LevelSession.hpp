#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/field/GridCoords.hpp"
#include "game/field/LevelBuilder.hpp"

namespace mf {

class Camera;
class Level;
class MovesTracker;
class PlayingField;
class UIManager;
class World;
struct LevelFile;

// One level brought to play in the current world the way the game scene does it: the moves
// tracker, the UI state machine entering the action phase, the main camera at the level's
// action mark with its orthographic size, the lighting. The level then starts its field as
// it always does (spawn, appearance) and is played through the real per-frame handling.
class LevelSession {
public:
  LevelSession(World& world, const LevelFile& file);
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  Level& GetLevel() const { return *_level; }
  PlayingField& Field() const { return *_field; }
  MovesTracker& Tracker() const { return *_tracker; }
  Camera& MainCamera() const { return *_camera; }

  bool Won() const;
  bool Lost() const { return _lost; }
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
  ObjectRef<UIManager> _ui;
  bool _lost = false;
  bool _finishedWin = false;
  Subscription _noMovesLeft;
};

}  // namespace mf
