#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/UITypes.hpp"
#include "game/content/TutorialStageData.hpp"
#include "game/field/GridCoords.hpp"

namespace mf {

class BoosterButton;
class FieldSlot;
class Level;
class PlayingField;
class TutorialOverlay;

// The staged tutorial of a tutorial level: its stages one after the other, each with its
// line of text, the hand on its target (a slot or a booster button), the screen dimmed but
// for a cut-out, and a way on: a tap on the field, a booster, or the skip area. A locked
// stage leaves only its target slot tappable; a booster stage grants a use, unlocks the
// button and holds the field. After the last stage the level becomes an ordinary one.
//
// Every change of stage first undoes all the previous stage set up (its two delayed calls,
// its locks, its tap subscription and the slots' colliders), so one tap advances one stage
// and no old target stays the only tappable slot.
class NewTutorial : public Component {
public:
  static inline ObjectRef<NewTutorial> Instance;

  void SetOverlay(TutorialOverlay* overlay);
  TutorialOverlay* Overlay() const { return _overlay.Get(); }

  // Starts the level's stages at stage 0 (a level without stages ends its tutorial at once).
  void InitTutorial(Level& level);
  // Advances by one stage; past the last stage only the tutorial's hold on the field is
  // lifted.
  void ProgressStage();

  // [SECTION] State
  int32_t StageNum() const { return _stageNum; }
  // The name of the level whose stages run or ran last.
  const std::string& LevelName() const { return _levelName; }
  int32_t StageCount() const { return static_cast<int32_t>(_stages.size()); }
  // A level's stages are on (not yet past the last one).
  bool Running() const;
  // The current stage is showing (after its delay).
  bool StageShown() const { return _shown; }
  const TutorialStageData* CurrentStage() const;
  // The shown stage waits for a tap on the field, for a booster, or for the skip area.
  bool AwaitsTap() const;
  bool AwaitsBooster() const;
  bool AwaitsSkip() const;
  // The button a shown booster stage points at.
  BoosterButton* TargetButton() const;
  // The slot a shown locked stage leaves tappable.
  std::optional<GridCoords> LockedTarget() const;
  // Where the hand points (screen pixels), while shown and not disabled.
  std::optional<glm::vec2> HandPoint() const;

  // What the screen shows while a stage is on, for pictures of it: the level's name without
  // spaces ("Tutorial1") for its first stage, then ".2", ".3"... ("Tutorial1.2"); "" when
  // no stage shows.
  std::string ScreenName() const;

  // Raised when a stage is entered: its index and the number of stages.
  Event<int32_t, int32_t> StageEntered;
  // Raised once when the last stage is passed.
  Event<> Ended;

protected:
  // When created: takes the instance slot.
  void Awake() override { Instance = this; }
  // Every frame: follows the field's framing while a stage shows, and lets go of a level
  // that ended, was left or was destroyed. Must not advance a stage.
  void Update() override;
  // On destruction: lets go of the field.
  void OnDestroy() override;

private:
  void ChangeStage();
  void EnableStage();
  void EnableControls();
  void OnTurnInitiated();
  void ClearTutorial();
  // Undoes everything the current stage set up on the field and the screen.
  void ReleaseStage();
  void ApplyLock();
  // Skips the current stage with one warning naming why.
  void SkipStage(const std::string& why);
  std::optional<UIRect> CutOutRect(const TutorialStageData& stage) const;
  void PlaceStage();
  PlayingField* Field() const;
  std::string Where() const;
  // A booster stage: the button, a free use when the stock is low, unlocked.
  bool PrepareBoosterStage(const TutorialStageData& stage);
  void ListenToBoosters();

  ObjectRef<TutorialOverlay> _overlay;
  ObjectRef<Level> _level;
  std::string _levelName;
  std::vector<TutorialStageData> _stages;
  int32_t _stageNum = 0;
  bool _shown = false;
  bool _showLock = false;   // from the showing until EnableControlsDelay has passed
  bool _stageLock = false;  // a booster stage holds the field until it advances
  bool _collidersLocked = false;
  ObjectRef<PlayingField> _lockedField;  // the field the locks and colliders were set on
  Subscription _turnSubscription;
  Subscriptions _boosterSubscriptions;
  ObjectRef<Component> _boosterPanel;  // the UIBoosters listened to
  ObjectRef<BoosterButton> _button;
};

}  // namespace mf
