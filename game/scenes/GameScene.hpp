#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "game/cheats/CheatsPanel.hpp"
#include "game/scenes/SoundSetup.hpp"
#include "game/ui/PlayHud.hpp"

namespace mf {

class SettingsWindow;

class Camera;
class CameraController;
class RoadController;
class SplineFollowerController;
class GameManager;
class GameTutorials;
class GameObject;
class LevelTransitionController;
class LevelsContainer;
class PaletteSetter;
class PlayerProgressManager;
class PlayingField;
class RestartButton;
class UIBoosters;
class StartScreen;
class UICoins;
class UILevelIndicator;
class UITrophyRoad;
class UILevelTitle;
class UILevelUnavailable;
class UILoseScreen;
class UIManager;
class UIWinScreen;
class World;
struct LevelCatalogue;

// The game from start to finish, composed in code: the saved progress on the process-wide
// preference store, the level catalogue with its palettes, the game manager, the curtain,
// the camera and light, the play HUD, the start, win and lose screens and the state views
// that say which element shows in which UI state. Nothing runs until the first frame: the
// game manager then starts the next tutorial level for a new player, else it leaves the
// player on the start screen.
class GameScene {
public:
  // Coins paid for every won level.
  static constexpr int32_t CoinsAddByLevel = 50;

  struct Built {
    GameManager* Manager = nullptr;
    PlayerProgressManager* Progress = nullptr;
    LevelsContainer* Catalogue = nullptr;
    PaletteSetter* Palette = nullptr;
    LevelTransitionController* Curtain = nullptr;
    UIManager* UI = nullptr;
    Camera* MainCamera = nullptr;
    CameraController* Rig = nullptr;
    RoadController* Road = nullptr;
    SplineFollowerController* RoadFollower = nullptr;
    PlayHud::Built Hud;
    StartScreen* Start = nullptr;
    UILevelIndicator* Indicator = nullptr;
    UITrophyRoad* TrophyRoad = nullptr;
    UILevelUnavailable* NoLevelMessage = nullptr;
    UICoins* Coins = nullptr;
    UILevelTitle* Title = nullptr;
    RestartButton* Restart = nullptr;
    UIBoosters* Boosters = nullptr;
    UIWinScreen* WinScreen = nullptr;
    UILoseScreen* LoseScreen = nullptr;
    SoundSetup::Built Audio;
    SettingsWindow* Settings = nullptr;
    CheatsPanel::Built Cheats;  // empty unless the cheats panel is enabled
    GameTutorials* Tutorials = nullptr;
  };

  // The shipped catalogue (catalogue.json beside the level folder). Throws ContentError with the one-line
  // report when it, or a level file it names, is bad.
  static Built Build(World& world);
  static Built Build(World& world, const LevelCatalogue& catalogue);

  // One level file played through the game's own flow (mintfall --level FILE): the shipped
  // catalogue's look with that level as its only one, started at once; it ends with the
  // win or the lose screen, Retry plays it again and the start screen offers it anew.
  // Throws ContentError for a bad file. Use it over a store of its own, not the player's.
  // With `unlockAllBoosters` every booster is available whatever the saved level index (a
  // level played on its own, on a progress of its own).
  static Built BuildForLevel(World& world, const std::filesystem::path& levelFile, bool unlockAllBoosters = true);

  // The field of the level being played would start a turn on a press now: it has
  // appeared, no turn runs, its controls are free and no goal trail is still in flight.
  static bool FieldAcceptsTaps();
  // The field of the level being played, or null.
  static PlayingField* CurrentField();

  // Sets the frame statistics' "startup_ms" to the time from `processStart` to the end of
  // the first frame in which the field accepts taps.
  static void MeasureStartup(std::chrono::steady_clock::time_point processStart);
};

}  // namespace mf
