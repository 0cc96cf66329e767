#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/platform/Haptics.hpp"
#include "game/flow/LevelHost.hpp"
#include "game/flow/LevelStartSource.hpp"
#include "game/services/HapticsService.hpp"

namespace mf {

class GameObject;
class Level;
class LevelsContainer;
class PlayerProgressManager;
class SoundProfile;
struct LevelTemplate;

// The single driver of the level lifecycle: picks the level for the saved level index,
// copies it into the scene, switches the UI into play and, after a win or a loss, saves
// the progress, pays the fixed reward and leads to the next level or back to the start
// screen. It is also where haptics are played and where cheats change the progress.
class GameManager : public Component, public LevelHost, public HapticsService {
public:
  static inline ObjectRef<GameManager> Instance;

  // [SECTION] Design-time values
  void SetLevelsContainer(mf::LevelsContainer* container);
  void SetCoinsAddByLevel(int32_t coins) { _coinsAddByLvl = coins; }
  // Where level copies are placed; the scene root when never set.
  void SetLevelParent(GameObject* parent);

  // [SECTION] Accessors
  mf::LevelsContainer* LevelsContainer() const;
  Level* CurLevel() const;
  Level* CurrentLevel() override { return CurLevel(); }
  int32_t CoinsAddByLevel() const { return _coinsAddByLvl; }
  // Whether the catalogue has a level for the saved level index.
  bool HasLevelToPlay() const;

  // [SECTION] The level lifecycle
  // Start screen's play button: curtain, then NextLevel.
  void OnLevelStarted();
  // End screen's button: curtain, then the next tutorial level or back to the start screen.
  void OnLevelFinished();
  // Saves a win (next index, reward) before any screen shows, then the end screen, or
  // without transition the curtain and the next level.
  void FinishLevel(bool success, bool withoutTransition) override;
  // Curtain, then the same saved level again.
  void Restart();
  // Cheats: jumps to a level index at once, without the curtain. A negative index is ignored.
  void StartByIndex(int32_t index);
  // Cheats: index +1 or -1 (never below 0), curtain, then NextLevel.
  void MoveToNextLevel();
  void MoveToPreviousLevel();
  void Win() { FinishLevel(true, false); }
  void Lose() { FinishLevel(false, false); }
  // Disposes the current level and, once that completes, starts the saved one; starts it
  // at once when there is no level yet.
  void NextLevel();
  void StartLevel(LevelStartSource source);
  void SceneTransitionComplete() {}

  // [SECTION] Services
  // Plays the preset only while the saved haptics switch is on.
  void PlayHaptic(HapticPreset type);
  // The field's and the screens' haptics, by kind.
  void Play(HapticKind kind) override;
  void PlaySound(const SoundProfile* profile) const;
  // Cheats: adds coins and refreshes the coin counter.
  void TopUpWithUIRefresh(int32_t amount);
  // Wipes every saved key, refreshes the coin counter and replays from the first level.
  void ResetSaves();

  // Raised when a level was asked for but the catalogue has none for the saved index; the
  // start screen is shown instead.
  Event<> NoLevelToPlay;
  // Raised when coins changed outside a level's end (cheats, a reset of the saves): the
  // coin counters show the saved balance again. Process-wide, as counters may awake first.
  static inline Event<> CoinsRefreshed;

protected:
  // When created: takes the process-wide slot and connects itself as the levels' host and
  // the haptics service. Must not touch the UI, which may not exist yet.
  void Awake() override;
  // Before the first frame: initialises the UI and starts the first tutorial level for a
  // new player, else leaves the player on the start screen. Every manager has awoken.
  void Start() override;
  // On destruction: stops listening to the UI.
  void OnDestroy() override { _uiSubscriptions.Clear(); }

private:
  PlayerProgressManager& Progress() const;
  int32_t TutorialCount() const;
  void ShowCurtain(std::function<void()> then);
  void HideCurtain();
  void InstantiateLevel(const LevelTemplate& levelTemplate);
  void DestroyCurrentLevel();
  // Disposes the current level; `then` runs once its animation completes and the level is
  // destroyed, unless another level has replaced it meanwhile.
  void DisposeCurrentLevel(std::function<void()> then);
  // Leaves play for the start screen; `advanceRoad` moves the road follower on.
  void ShowStartScreen(bool advanceRoad);
  void RefreshCoins() const;

  ObjectRef<mf::LevelsContainer> _levelsContainer;
  int32_t _coinsAddByLvl = 50;
  ObjectRef<GameObject> _levelParent;
  ObjectRef<Level> _curLevel;
  Subscriptions _uiSubscriptions;
};

}  // namespace mf
