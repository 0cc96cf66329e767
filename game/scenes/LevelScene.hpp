#pragma once
#include <filesystem>
#include <memory>

#include "game/ui/PlayHud.hpp"

namespace mf {

class Camera;
class Level;
class MovesTracker;
class PlayerProgressManager;
class PlayingField;
class UIBoosters;
class UIManager;
class World;
struct LevelFile;

// One level played on its own, in the window (mintfall --level FILE) and headless (the
// simulator): the main camera at the level's action mark with its orthographic size, a
// light, a background, the moves tracker, the play HUD with its UI manager and the
// shuffling message, and the level built from its file. The UI enters the action phase, so
// the level starts play when its first frame runs, exactly as under the game manager.
class LevelScene {
public:
  // How the level ended, as the level reports it to whoever finishes levels.
  struct Outcome {
    bool Finished = false;  // the level asked to be finished (after its end sequence)
    bool Won = false;       // ... by a victory
    bool Lost = false;      // the moves ran out without a victory
  };

  // The window always plays with the HUD; headless runs may leave it out, since the rules
  // need only the UI state machine (the goal trails then fly to the top of the screen).
  enum class Interface { PlayHud, Bare };

  struct Built {
    Level* LevelComponent = nullptr;
    PlayingField* Field = nullptr;
    MovesTracker* Tracker = nullptr;
    Camera* MainCamera = nullptr;
    UIManager* Manager = nullptr;
    PlayHud::Built Hud;  // empty when built Bare
    PlayerProgressManager* Progress = nullptr;  // null when built Bare
    UIBoosters* Boosters = nullptr;             // null when built Bare
    std::shared_ptr<const Outcome> Result;
  };

  // Builds everything in `world`. Connects itself as the levels' host and its camera as the
  // camera service, until another scene or a game manager takes them.
  static Built Build(World& world, const LevelFile& file, Interface ui = Interface::PlayHud);
  // Reads the level file (throws ContentError with the one-line report) and builds it.
  static Built Load(World& world, const std::filesystem::path& levelFile, Interface ui = Interface::PlayHud);
};

}  // namespace mf
