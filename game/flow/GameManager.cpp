#include "game/flow/GameManager.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Assert.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/audio/SoundService.hpp"
#include "game/field/Coin.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/presentation/LevelTransitionController.hpp"
#include "game/services/Services.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

namespace {
// Sums of saved values stay inside 32 bits: a huge saved balance or index must not wrap
// to a negative one.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

HapticPreset PresetOf(HapticKind kind) {
  switch (kind) {
    case HapticKind::Light: return HapticPreset::LightImpact;
    case HapticKind::Medium: return HapticPreset::MediumImpact;
    case HapticKind::Heavy: return HapticPreset::HeavyImpact;
  }
  return HapticPreset::LightImpact;
}

void ChangeUIState(UIState state) {
  if (UIManager* ui = UIManager::Instance.Get()) ui->ChangeState(state);
}
}  // namespace

void GameManager::SetLevelsContainer(mf::LevelsContainer* container) { _levelsContainer = container; }
void GameManager::SetLevelParent(GameObject* parent) { _levelParent = parent; }
mf::LevelsContainer* GameManager::LevelsContainer() const { return _levelsContainer.Get(); }
Level* GameManager::CurLevel() const { return _curLevel.Get(); }

PlayerProgressManager& GameManager::Progress() const {
  PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  MF_ASSERT(progress, "the game manager needs a PlayerProgressManager in the scene");
  return *progress;
}

int32_t GameManager::TutorialCount() const {
  const mf::LevelsContainer* catalogue = LevelsContainer();
  return catalogue ? static_cast<int32_t>(catalogue->Tutorials().size()) : 0;
}

bool GameManager::HasLevelToPlay() const {
  const mf::LevelsContainer* catalogue = LevelsContainer();
  return catalogue && catalogue->LevelFor(Progress().LevelIndex()) != nullptr;
}

// [SECTION] Lifecycle

void GameManager::Awake() {
  Instance = this;
  Level::Host.Connect(*this, this);
  Services::Haptics.Connect(*this, this);
}

void GameManager::Start() {
  if (UIManager* ui = UIManager::Instance.Get()) {
    _uiSubscriptions += ui->StartGameClicked.Subscribe([this] { OnLevelStarted(); });
    _uiSubscriptions += ui->EndScreenClicked.Subscribe([this] { OnLevelFinished(); });
    _uiSubscriptions += ui->TestWinLoseClicked.Subscribe([this](bool isWin) { FinishLevel(isWin, false); });
    ui->Init();
  }
  if (Progress().LevelIndex() < TutorialCount()) {
    // A new player goes straight into the next tutorial level.
    ShowCurtain([this] { NextLevel(); });
    return;
  }
  Services::LoadingScreen.Get().Hide();
  HideCurtain();
}

// [SECTION] Starting and ending levels

void GameManager::StartLevel(LevelStartSource source) {
  Services::WorldBending.Get().Enable(false);
  Services::Road.Get().SetVisible(false);

  const int32_t index = Progress().LevelIndex();
  mf::LevelsContainer* catalogue = LevelsContainer();
  const LevelTemplate* levelTemplate = catalogue ? catalogue->GetLevelTemplate(index) : nullptr;
  if (levelTemplate && levelTemplate->Build) InstantiateLevel(*levelTemplate);
  if (!CurLevel()) {
    // Nothing to play (no regular levels after the tutorials): back to the start screen,
    // which says so, instead of an action phase without a level.
    Log::Warning(
        "level catalogue: no level to play at level index {} ({} tutorial and {} regular levels); "
        "showing the start screen",
        index, TutorialCount(), catalogue ? catalogue->Levels().size() : 0);
    NoLevelToPlay.Raise();
    ShowStartScreen(false);
    return;
  }
  if (HasFlag(source, LevelStartSource::Common)) Services::Camera.Get().Init(CurLevel()->InitMmCameraLocation());
  // The curtain opens from the next frame on: the new level starts then, hides its slots'
  // pieces and aims the camera, so no frame shows it unset behind a thinning curtain.
  CancelInvoke("HideCurtain");
  Invoke("HideCurtain", 0.f, [this] { HideCurtain(); });
  ChangeUIState(UIState::ActionPhase);
}

void GameManager::NextLevel() {
  if (!CurLevel()) {
    StartLevel(LevelStartSource::Common);
    return;
  }
  DisposeCurrentLevel([this] { StartLevel(LevelStartSource::Common); });
}

void GameManager::FinishLevel(bool success, bool withoutTransition) {
  UIState next = UIState::Lose;
  if (success) {
    // Saved before any screen shows: quitting on the win screen keeps both. A damaged
    // negative index was played as level 0, so winning it leads to level 1.
    // One transaction: a kill between the writes must not keep the level and lose its reward.
    PlayerProgressManager& progress = Progress();
    PreferenceStore::Batch win(progress.Store());
    progress.SetLevelIndex(Saturated(std::max<int64_t>(0, progress.LevelIndex()) + 1));
    progress.SetCoins(Saturated(int64_t{progress.Coins()} + _coinsAddByLvl));
    next = UIState::Finish;
  }
  if (!withoutTransition) {
    ChangeUIState(next);
    return;
  }
  ShowCurtain([this] { NextLevel(); });
}

void GameManager::OnLevelStarted() {
  ShowCurtain([this] { NextLevel(); });
}

void GameManager::OnLevelFinished() {
  ShowCurtain([this] {
    if (Progress().LevelIndex() < TutorialCount())
      NextLevel();  // tutorials follow one another without the start screen
    else
      ShowStartScreen(true);
  });
}

void GameManager::Restart() {
  ShowCurtain([this] { DisposeCurrentLevel([this] { StartLevel(LevelStartSource::Restart); }); });
}

void GameManager::StartByIndex(int32_t index) {
  if (index < 0) return;
  DestroyCurrentLevel();
  Progress().SetLevelIndex(index);
  StartLevel(LevelStartSource::Force);
}

void GameManager::MoveToNextLevel() {
  PlayerProgressManager& progress = Progress();
  progress.SetLevelIndex(Saturated(int64_t{progress.LevelIndex()} + 1));
  ShowCurtain([this] { NextLevel(); });
}

void GameManager::MoveToPreviousLevel() {
  PlayerProgressManager& progress = Progress();
  progress.SetLevelIndex(Saturated(int64_t{progress.LevelIndex()} - 1));  // the store keeps it at 0 or above
  ShowCurtain([this] { NextLevel(); });
}

// [SECTION] Services

void GameManager::PlayHaptic(HapticPreset type) {
  if (Progress().HapticEnabled()) Haptics::Get().Play(type);
}

void GameManager::Play(HapticKind kind) { PlayHaptic(PresetOf(kind)); }

void GameManager::PlaySound(const SoundProfile* profile) const {
  SoundService::Get().Play(*this, profile);
}

void GameManager::TopUpWithUIRefresh(int32_t amount) {
  PlayerProgressManager& progress = Progress();
  progress.SetCoins(Saturated(int64_t{progress.Coins()} + amount));
  RefreshCoins();
}

void GameManager::ResetSaves() {
  Progress().DeleteAll();
  RefreshCoins();
  NextLevel();
}

// [SECTION] Helpers

void GameManager::ShowCurtain(std::function<void()> then) {
  ObjectRef<GameManager> self = this;
  auto guarded = [self, then = std::move(then)] {
    if (self) then();
  };
  if (LevelTransitionController* curtain = LevelTransitionController::Instance.Get()) {
    curtain->ShowScreen(std::move(guarded));
    return;
  }
  // No curtain in this scene: the screen counts as covered at once.
  ChangeUIState(UIState::LoadingScreen);
  guarded();
}

void GameManager::HideCurtain() {
  if (LevelTransitionController* curtain = LevelTransitionController::Instance.Get()) curtain->HideScreen();
}

void GameManager::InstantiateLevel(const LevelTemplate& levelTemplate) {
  Coin::LoopCycle = Progress().LoopCycle();
  GameObject* parent = _levelParent.Get();
  Level* level = levelTemplate.Build(GetWorld(), parent ? &parent->GetTransform() : nullptr);
  if (!level) return;
  level->Owner().SetName(levelTemplate.Name);
  _curLevel = level;
}

void GameManager::DestroyCurrentLevel() {
  if (Level* level = CurLevel()) {
    // Destruction waits for the end of the frame; until then the level must not answer the
    // state change that starts its successor.
    (void)level->Dispose();
    GetWorld().Destroy(&level->Owner());
  }
  _curLevel.Reset();
}

void GameManager::DisposeCurrentLevel(std::function<void()> then) {
  Level* level = CurLevel();
  if (!level) {
    then();
    return;
  }
  ObjectRef<Level> disposed = level;
  Sequence animation = level->Dispose();
  animation.SetLink(*this).OnComplete([this, disposed, then = std::move(then)] {
    if (CurLevel() != disposed.Get()) return;  // a cheat replaced the level meanwhile
    DestroyCurrentLevel();
    then();
  });
}

void GameManager::ShowStartScreen(bool advanceRoad) {
  DestroyCurrentLevel();
  Services::Camera.Get().Reset();
  HideCurtain();
  Services::WorldBending.Get().Enable(true);
  Services::Road.Get().SetVisible(true);
  if (advanceRoad) Services::Road.Get().Move();
  ChangeUIState(UIState::Start);
}

void GameManager::RefreshCoins() const { CoinsRefreshed.Raise(); }

}  // namespace mf
