#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/content/LevelType.hpp"
#include "game/content/TutorialActData.hpp"
#include "game/content/TutorialStageData.hpp"
#include "game/field/FieldGoals.hpp"
#include "game/flow/LevelHost.hpp"
#include "game/services/ServiceSlot.hpp"
#include "game/uikit/UIState.hpp"

namespace mf {

class CoinData;
class MovesTracker;
class PlayingField;
class SoundProfile;
class GoalsView;

// One playable level as designed: its kind, field, goals, moves budget and camera marks.
// It starts its field when the UI enters the action phase, counts the goal events the
// field raises, wins when the last open goal completes and loses when the moves run out.
class Level : public Component, public FieldGoals {
public:
  // Whoever runs the levels: the game manager, or the level scene of headless runs.
  static inline ServiceSlot<LevelHost, NullLevelHost> Host;
  // The running level, or none.
  static Level* Current() { return Host.Get().CurrentLevel(); }

  // [SECTION] Design-time values, set by the level builder before the level comes alive.
  void SetLevelType(mf::LevelType type) { _levelType = type; }
  void SetInitMmCameraLocation(GameObject* mark) { _initMmCameraLocation = mark; }
  void SetMmCameraLocation(GameObject* mark) { _mmCameraLocation = mark; }
  void SetAPCameraLocation(GameObject* mark) { _apCameraLocation = mark; }
  void SetField(PlayingField* field);
  void SetTarget(GameObject* mark) { _target = mark; }
  // The goals, in display order. Goals are told apart by identity (their address here),
  // so set them once, before the level awakes.
  void SetGoals(std::vector<LevelGoal> goals) { _goals = std::move(goals); }
  void SetMoves(int32_t moves) { _moves = moves; }
  void SetMovesEnabled(bool enabled) { _movesEnabled = enabled; }
  void SetMovesUnlimited(bool unlimited) { _movesUnlimited = unlimited; }
  void SetOrthographicCameraSize(float size) { _orthographicCameraSize = size; }
  // The per-level tutorial act with its settings; an empty name for none.
  void SetTutorialAct(TutorialActData act) { _tutorialAct = std::move(act); }
  // The staged tutorial a tutorial level without an act runs.
  void SetTutorialStages(std::vector<TutorialStageData> stages) { _tutorialStages = std::move(stages); }

  // [SECTION] Accessors
  mf::LevelType LevelType() const { return _levelType; }
  const std::vector<LevelGoal>& Goals() const override { return _goals; }
  GameObject* InitMmCameraLocation() const { return _initMmCameraLocation.Get(); }
  GameObject* MmCameraLocation() const { return _mmCameraLocation.Get(); }
  GameObject* APCameraLocation() const { return _apCameraLocation.Get(); }
  GameObject* Target() const { return _target.Get(); }
  PlayingField* Field() const;
  int32_t Moves() const { return _moves; }
  bool MovesEnabled() const { return _movesEnabled; }
  bool MovesUnlimited() const { return _movesUnlimited; }
  float OrthographicCameraSize() const { return _orthographicCameraSize; }
  const std::string& TutorialAct() const { return _tutorialAct.Act; }
  const TutorialActData& TutorialActSettings() const { return _tutorialAct; }
  const std::vector<TutorialStageData>& TutorialStages() const { return _tutorialStages; }
  bool CompleteWithVictory() const override { return _completeWithVictory; }

  // Progress of a goal of this level: its count while open, its amount once complete.
  int32_t GoalProgress(const LevelGoal& goal) const override;
  bool IsGoalOpen(const LevelGoal& goal) const override;
  const std::vector<std::pair<const LevelGoal*, int32_t>>& OpenGoals() const { return _goalsToCompleteAmount; }

  // [SECTION] Goal queries of the field; each searches the open goals in order.
  // An Evolution goal whose target is `evolutionResult`, or has no target.
  const LevelGoal* WillCompleteEvolutionGoal(const CoinData* evolutionResult) const override;
  const LevelGoal* WillCompleteUniqueGoal(const CoinData* destroyedUnique) const override;
  const LevelGoal* HasIceBreakGoal() const override;
  const LevelGoal* HasBarrelBreakGoal() const override;
  const LevelGoal* HasLockBreakGoal() const override;
  bool HasGoalForUniqueCoin(const CoinData* data) const override;
  // UniqueCoinAmount minus progress of the first open goal targeting `data`; 0 for none.
  int32_t LeftGoalsAmountForUniqueCoin(const CoinData* data) const override;

  // [SECTION] Goal counting: handlers of the field's goal events (also callable directly).
  void ProcessEvolution(const CoinData* evolutionResult);
  void ProcessUniqueCoinDestruction(const CoinData* destroyedCoin);
  void ProcessIceDestruction();
  void ProcessBarrelDestruction();
  void ProcessLockDestruction();

  // [SECTION] Lifecycle operations
  // Takes effect once per level: a goal event after the victory changes nothing.
  void Win();
  // Handler of the moves tracker's NoMovesLeftEvent; the cheats console calls it too.
  void Lose();
  // Spends one move as a turn would (start, then finish).
  void EmulateMovement();
  // Called by the staged tutorial when it ends: the level becomes an ordinary one.
  void EndTutorial() { _levelType = mf::LevelType::Common; }
  // Drops the loss and UI-state handlers; the returned animation completes at once, after
  // which the game manager destroys the level.
  Sequence Dispose();

protected:
  // When the level object is created from its template: takes the moves tracker, opens
  // every goal and finds the goals panel. Must not start play.
  void Awake() override;
  // Before its first frame: links the handlers and starts play if the UI is already in the
  // action phase. Must not assume the field has spawned.
  void Start() override;
  // On destruction: drops every handler. Must not call into the field.
  void OnDestroy() override;

private:
  enum class Counted { Evolution, UniqueCoin, Ice, Barrel, Lock };
  void CountGoalEvent(Counted kind, const CoinData* target);
  GoalsView* GoalsPanel();
  void ShowLoseScreen() { ShowEndGameScreen(false, false); }
  void ShowEndGameScreen(bool win, bool withoutTransition);
  void OnUIStateChanged(UIState newState);
  bool SmoothTransition() const;

  mf::LevelType _levelType = mf::LevelType::None;
  ObjectRef<GameObject> _initMmCameraLocation;
  ObjectRef<GameObject> _mmCameraLocation;
  ObjectRef<GameObject> _apCameraLocation;
  ObjectRef<PlayingField> _field;
  ObjectRef<GameObject> _target;
  std::vector<LevelGoal> _goals;
  int32_t _moves = 5;
  bool _movesEnabled = true;
  bool _movesUnlimited = false;
  float _orthographicCameraSize = 5.f;
  TutorialActData _tutorialAct;
  std::vector<TutorialStageData> _tutorialStages;
  std::vector<std::pair<const LevelGoal*, int32_t>> _goalsToCompleteAmount;
  ObjectRef<Component> _uiGoals;  // a GoalsView
  bool _completeWithVictory = false;
  bool _won = false;   // Win took effect
  bool _lost = false;  // Lose took effect
  ObjectRef<MovesTracker> _movesTracker;
  Subscription _loseSubscription;
  Subscription _stateSubscription;
  Subscriptions _fieldSubscriptions;
};

}  // namespace mf
