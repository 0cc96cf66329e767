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
class World;
struct LevelFile;

// One level played headless for the simulator, tests and benchmarks: the very scene the
// window plays (LevelScene), plus the questions a runner asks of it (is it over, can it take
// a tap, has the turn played out, where is a slot on the screen).
class LevelSession {
public:
  using Interface = LevelScene::Interface;
  LevelSession(World& world, const LevelFile& file, Interface ui = Interface::PlayHud);
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  Level& GetLevel() const { return *_level; }
  PlayingField& Field() const { return *_field; }
  MovesTracker& Tracker() const { return *_tracker; }
  Camera& MainCamera() const { return *_camera; }

  bool Won() const;
  bool Lost() const { return _result && _result->Lost; }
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
  std::shared_ptr<const LevelScene::Outcome> _result;
};

}  // namespace mf
