/*
 * Runs one level from its goals to its end. Awake opens the goal list, Start connects the UI, the
 * field and the moves tracker, and entering the action phase spawns the field. Field events then
 * pass through CountGoalEvent, which advances the open goals and calls Win when none is left,
 * while the tracker's no-moves event calls Lose. Whichever comes first sets its flag and blocks
 * the other, and both end in FinishLevel on the host.
 */
#include "game/flow/Level.hpp"

#include <algorithm>

#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "game/audio/SoundService.hpp"
#include "game/common/ComfortSettings.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/GoalsView.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/services/Services.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

namespace {
// Null when there is no settings facade; callers then go without sounds and use a delay of 0.
const JuiceSettings* Juice() {
  const SettingsFacade* facade = SettingsFacade::Instance();
  return facade ? &facade->JuiceSettings() : nullptr;
}
}  // namespace

void Level::SetField(PlayingField* field) { _field = field; }
PlayingField* Level::Field() const { return _field.Get(); }

// [SECTION] Lifecycle

void Level::Awake() {
  _movesTracker = MovesTracker::Instance.Get();
  _goalsToCompleteAmount.clear();
  // Entries point at the elements of _goals and are matched by address later, so _goals must not
  // be changed or reallocated once this has run.
  for (const LevelGoal& goal : _goals) _goalsToCompleteAmount.emplace_back(&goal, 0);
  GoalsPanel();
}

// Returns null while no registered element implements GoalsView; the first one that does is kept.
// The reference is held as a UIElement, hence the second cast on return.
GoalsView* Level::GoalsPanel() {
  // Looked up again while missing: a level built before the UI registered its elements
  // still reports its progress once they are.
  if (!_uiGoals)
    if (UIManager* ui = UIManager::Instance.Get())
      for (const ObjectRef<UIElement>& element : ui->RegisteredElements())
        if (dynamic_cast<GoalsView*>(element.Get())) {
          _uiGoals = element.Get();
          break;
        }
  return dynamic_cast<GoalsView*>(_uiGoals.Get());
}

void Level::Start() {
  Services::Camera.Get().ResetPlayer();
  if (MovesTracker* tracker = _movesTracker.Get())
    _loseSubscription = tracker->NoMovesLeftEvent.Subscribe([this] { Lose(); });
  if (UIManager* ui = UIManager::Instance.Get()) {
    _stateSubscription = ui->EnterStateEvent.Subscribe([this](UIState s) { OnUIStateChanged(s); });
    // The game manager enters the action phase before the level has started: this call is
    // what starts play.
    OnUIStateChanged(ui->CurrentState());
  }
  // If the UI is already in the action phase, the field has been spawned by the time these
  // handlers are connected.
  if (PlayingField* field = Field()) {
    _fieldSubscriptions +=
        field->EvolutionHappenedGoalEvent.Subscribe([this](const CoinData* coin) { ProcessEvolution(coin); });
    _fieldSubscriptions += field->UniqueCoinDestroyedGoalEvent.Subscribe(
        [this](const CoinData* coin) { ProcessUniqueCoinDestruction(coin); });
    _fieldSubscriptions += field->IceDestroyedGoalEvent.Subscribe([this] { ProcessIceDestruction(); });
    _fieldSubscriptions += field->BarrelDestroyedGoalEvent.Subscribe([this] { ProcessBarrelDestruction(); });
    _fieldSubscriptions += field->LockDestroyedGoalEvent.Subscribe([this] { ProcessLockDestruction(); });
    // The field reports its moves upward; the tracker counts them.
    _fieldSubscriptions += field->MoveStartedEvent.Subscribe([this] {
      if (MovesTracker* tracker = _movesTracker.Get()) tracker->MoveStarted();
    });
    _fieldSubscriptions += field->MoveFinishedEvent.Subscribe([this] {
      if (MovesTracker* tracker = _movesTracker.Get()) tracker->MoveFinished();
    });
  }
  if (Camera* camera = Camera::Main()) camera->OrthographicSize = _orthographicCameraSize;
  // An act is only prepared here; OnUIStateChanged launches it through the callback given to
  // GridAppear. A tutorial level without an act takes the staged route instead.
  if (!_tutorialAct.Empty()) {
    Services::Tutorial.Get().InitAct(_tutorialAct.Act);
  } else if (_levelType == mf::LevelType::Tutorial) {
    Services::Tutorial.Get().InitStaged();
  }
}

void Level::OnDestroy() {
  _loseSubscription.Reset();
  _stateSubscription.Reset();
  _fieldSubscriptions.Clear();
}

// Each entry into the action phase runs all of this again: the tracker is initialised with the
// level's budget, the camera aimed and the field spawned.
void Level::OnUIStateChanged(UIState newState) {
  if (newState != UIState::ActionPhase) return;
  if (MovesTracker* tracker = _movesTracker.Get()) tracker->InitForLevel(_moves, _movesEnabled, _movesUnlimited);

  if (GameObject* mark = _apCameraLocation.Get()) {
    const Transform& t = mark->GetTransform();
    glm::vec3 ground = t.Position();
    RaycastHit hit;
    // Looks up to 100 units along the mark's forward direction for the point to aim at. With no
    // hit the mark's own position serves, and the height is dropped either way: a mark at (2, 10,
    // -5) without a hit aims at (2, 0, -5).
    if (Physics::Raycast(GetWorld(), Ray{t.Position(), t.Forward()}, 100.f, &hit)) ground = hit.Point;
    ground.y = 0.f;
    Services::Camera.Get().Aim(ground, mark, _target.Get());
  }

  PlayingField* field = Field();
  if (!field) return;
  field->Spawn();
  const JuiceSettings* juice = Juice();
  float delay = juice ? juice->LevelAppearing().SpawnDelay() : 0.f;
  Invoke("GridAppear", delay, [this] {
    // Fetched again because the field may have gone during the delay.
    PlayingField* f = Field();
    if (!f) return;
    if (_tutorialAct.Empty()) {
      f->GridAppear({});
    } else {
      f->GridAppear([this] { Services::Tutorial.Get().LaunchAct(_tutorialAct.Act); });
    }
  });
}

// Stops the level from reacting to lost moves and UI states, and returns an empty sequence for the
// caller to wait on. GameManager's DisposeCurrentLevel path calls this a second time through
// DestroyCurrentLevel, so it must stay repeatable.
Sequence Level::Dispose() {
  _loseSubscription.Reset();
  _stateSubscription.Reset();
  return Sequence::Create();
}

// [SECTION] Goals

int32_t Level::GoalProgress(const LevelGoal& goal) const {
  for (auto& [g, progress] : _goalsToCompleteAmount)
    if (g == &goal) return progress;
  // Completed goals have left the open list, so one not found there reports its full amount. The
  // lookup is by address: a copy of an open goal would also read as complete.
  return goal.Amount();
}

bool Level::IsGoalOpen(const LevelGoal& goal) const {
  return std::any_of(_goalsToCompleteAmount.begin(), _goalsToCompleteAmount.end(),
                     [&](auto& entry) { return entry.first == &goal; });
}

// Finds the first open goal this result would count toward, not one it would finish: a goal at 1
// of 5 is returned too. An evolution goal without a target accepts any result.
const LevelGoal* Level::WillCompleteEvolutionGoal(const CoinData* evolutionResult) const {
  for (auto& [goal, progress] : _goalsToCompleteAmount)
    if (goal->Type == GoalType::Evolution && (!goal->EvolutionTarget || goal->EvolutionTarget == evolutionResult))
      return goal;
  return nullptr;
}

const LevelGoal* Level::WillCompleteUniqueGoal(const CoinData* destroyedUnique) const {
  for (auto& [goal, progress] : _goalsToCompleteAmount)
    if (goal->Type == GoalType::UniqueCoinDestruction && goal->UniqueCoinTarget == destroyedUnique) return goal;
  return nullptr;
}

namespace {
// Returns the earliest match in the order of _goals, since removing completed goals keeps the
// order of the rest.
template <class Map>
const LevelGoal* FirstOfType(const Map& open, GoalType type) {
  for (auto& [goal, progress] : open)
    if (goal->Type == type) return goal;
  return nullptr;
}
}  // namespace

const LevelGoal* Level::HasIceBreakGoal() const {
  return FirstOfType(_goalsToCompleteAmount, GoalType::IceDestruction);
}
const LevelGoal* Level::HasBarrelBreakGoal() const {
  return FirstOfType(_goalsToCompleteAmount, GoalType::BarrelDestruction);
}
const LevelGoal* Level::HasLockBreakGoal() const {
  return FirstOfType(_goalsToCompleteAmount, GoalType::LockDestruction);
}

bool Level::HasGoalForUniqueCoin(const CoinData* data) const { return WillCompleteUniqueGoal(data) != nullptr; }

int32_t Level::LeftGoalsAmountForUniqueCoin(const CoinData* data) const {
  for (auto& [goal, progress] : _goalsToCompleteAmount)
    if (goal->Type == GoalType::UniqueCoinDestruction && goal->UniqueCoinTarget == data)
      return goal->UniqueCoinAmount - progress;
  return 0;
}

void Level::ProcessEvolution(const CoinData* evolutionResult) { CountGoalEvent(Counted::Evolution, evolutionResult); }
void Level::ProcessUniqueCoinDestruction(const CoinData* destroyedCoin) {
  CountGoalEvent(Counted::UniqueCoin, destroyedCoin);
}
void Level::ProcessIceDestruction() { CountGoalEvent(Counted::Ice, nullptr); }
void Level::ProcessBarrelDestruction() { CountGoalEvent(Counted::Barrel, nullptr); }
void Level::ProcessLockDestruction() { CountGoalEvent(Counted::Lock, nullptr); }

// One event advances every open goal it matches, not just the first: an evolution can count for a
// goal with that target and for one without a target at once. A goal needing 2 goes from 0 to 1 on
// the first event; the second brings it to 2, plays the sound and removes it.
void Level::CountGoalEvent(Counted kind, const CoinData* target) {
  auto matches = [&](const LevelGoal& goal) {
    switch (kind) {
      case Counted::Evolution:
        return goal.Type == GoalType::Evolution && (!goal.EvolutionTarget || goal.EvolutionTarget == target);
      case Counted::UniqueCoin: return goal.Type == GoalType::UniqueCoinDestruction && goal.UniqueCoinTarget == target;
      case Counted::Ice: return goal.Type == GoalType::IceDestruction;
      case Counted::Barrel: return goal.Type == GoalType::BarrelDestruction;
      case Counted::Lock: return goal.Type == GoalType::LockDestruction;
    }
    return false;
  };
  const JuiceSettings* juice = Juice();
  // Walk a copy: completed goals leave the open list while we go.
  auto open = _goalsToCompleteAmount;
  for (auto& [goal, before] : open) {
    if (!matches(*goal)) continue;
    const int32_t needed = goal->Amount();
    if (before == needed) continue;  // an amount of 0 never completes
    const int32_t progress = before + 1;
    for (auto& entry : _goalsToCompleteAmount)
      if (entry.first == goal) entry.second = progress;
    // The panel is told before the goal is removed, so it also receives the final count, such as 3
    // of 3.
    if (GoalsView* panel = GoalsPanel()) panel->UpdateProgress(*goal, progress);
    if (progress == needed) {
      if (juice) SoundService::Get().Play(*this, juice->InteractionSounds().MissionCompleteSound());
      std::erase_if(_goalsToCompleteAmount, [done = goal](auto& entry) { return entry.first == done; });
    }
  }
  // Checked after the loop, so goals completed by the same event lead to one win. A level without
  // goals is won by its first counted event.
  if (_goalsToCompleteAmount.empty()) Win();
}

// [SECTION] Win and loss

bool Level::SmoothTransition() const { return Services::Cheats.Get().SmoothLevelTransition(); }

void Level::Win() {
  // Once the level has ended either way, a second end must not reach the game manager:
  // the last turn of a budget can both win and (without the victory sequence) run out.
  if (_won || _lost) return;
  _won = true;
  if (PlayingField* field = Field()) field->ReactToVictory();
  Services::Camera.Get().FinishConfetti();
  const JuiceSettings* juice = Juice();
  if (juice) SoundService::Get().Play(*this, juice->WinScreen().VictorySound());
  // Without the smooth transition the host skips the end screen and goes straight to the curtain
  // and the next level.
  if (!SmoothTransition()) {
    ShowEndGameScreen(true, true);
    return;
  }
  _completeWithVictory = true;
  MovesTracker* tracker = _movesTracker.Get();
  if (!tracker) {
    ShowEndGameScreen(true, false);
    return;
  }
  // The victory sequence may outlast this level, so its callback goes through a reference that can
  // turn out empty.
  ObjectRef<Level> self = this;
  tracker->InitiateVictorySequence().OnComplete([self] {
    if (Level* level = self.Get()) level->ShowEndGameScreen(true, false);
  });
}

void Level::Lose() {
  if (_won || _lost) return;
  _lost = true;
  if (PlayingField* field = Field()) field->UpdateControls(true);
  const JuiceSettings* juice = Juice();
  if (juice) SoundService::Get().Play(*this, juice->LoseScreen().DefeatSound());
  // Reduced motion: the player asked for a still camera.
  if (juice && juice->LoseScreen().ShakeEnabled() && !ComfortSettings::ReducedMotion())
    Services::Camera.Get().LoseShake();
  if (!SmoothTransition()) {
    ShowEndGameScreen(false, true);
    return;
  }
  float screenDelay = juice ? juice->LoseScreen().ScreenDelay() : 0.f;
  ObjectRef<Level> self = this;
  // The screen delay starts only when this runs: from the tracker's defeat sequence, or at once
  // without a tracker.
  auto showLater = [self, screenDelay] {
    if (Level* level = self.Get()) level->Invoke("ShowLoseScreen", screenDelay, [level] { level->ShowLoseScreen(); });
  };
  if (MovesTracker* tracker = _movesTracker.Get())
    (void)tracker->InitiateDefeatSequence(showLater);
  else
    showLater();
}

// Makes the same two tracker calls as the field's move events, without the field moving.
void Level::EmulateMovement() {
  if (MovesTracker* tracker = _movesTracker.Get()) {
    tracker->MoveStarted();
    tracker->MoveFinished();
  }
}

// Both flags go to the host unchanged. A loss leaves the saved index as it was, so a loss without
// transition leads back into the same level.
void Level::ShowEndGameScreen(bool win, bool withoutTransition) {
  Host.Get().FinishLevel(win, withoutTransition);
}

}  // namespace mf
