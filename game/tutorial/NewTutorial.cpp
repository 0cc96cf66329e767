/*
 * Runs a level's stages as a chain. InitTutorial copies them, ChangeStage enters the one at
 * _stageNum, EnableStage shows it after its delay, and ProgressStage moves on when a tap, a
 * booster or the skip area asks for it. _showLock and _stageLock are merged by ApplyLock into the
 * single tutorial lock of the field, and ReleaseStage undoes a stage before another is entered.
 * Update keeps the pictures on their targets and drops the tutorial once the level is no longer
 * played.
 */
#include "game/tutorial/NewTutorial.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/EnumReaders.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/tutorial/TutorialHand.hpp"
#include "game/tutorial/TutorialOverlay.hpp"
#include "game/content/BoostersCollection.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "engine/ui/Image.hpp"  // BoosterButton.hpp holds handles to images
#include "game/ui/BoosterButton.hpp"
#include "game/ui/UIBoosters.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

namespace {
// While the field is not ready for a stage (not appeared yet, a move still playing), its
// showing is tried again this much later.
constexpr float RetryDelay = 0.1f;
}  // namespace

void NewTutorial::SetOverlay(TutorialOverlay* overlay) { _overlay = overlay; }

PlayingField* NewTutorial::Field() const {
  const Level* level = _level.Get();
  return level ? level->Field() : nullptr;
}

// ClearTutorial empties _level but leaves _stages filled, so both tests are needed. They also keep
// the index used by CurrentStage in range.
bool NewTutorial::Running() const { return _level && _stageNum < StageCount(); }

const TutorialStageData* NewTutorial::CurrentStage() const {
  return Running() ? &_stages[static_cast<size_t>(_stageNum)] : nullptr;
}

bool NewTutorial::AwaitsTap() const {
  const TutorialStageData* stage = CurrentStage();
  return _shown && stage && stage->AwaitTap;
}

bool NewTutorial::AwaitsBooster() const {
  const TutorialStageData* stage = CurrentStage();
  return _shown && stage && (stage->Booster || stage->AwaitBooster);
}

BoosterButton* NewTutorial::TargetButton() const {
  const TutorialStageData* stage = CurrentStage();
  return _shown && stage && stage->Booster ? _button.Get() : nullptr;
}

// What is left when the stage waits for neither tap nor booster; EnableStage passes the same
// condition to the overlay's ShowStage.
bool NewTutorial::AwaitsSkip() const { return _shown && CurrentStage() && !AwaitsTap() && !AwaitsBooster(); }

std::optional<GridCoords> NewTutorial::LockedTarget() const {
  const TutorialStageData* stage = CurrentStage();
  if (!_shown || !stage || !stage->LockControls || !stage->HasSlot) return std::nullopt;
  return stage->Slot;
}

std::optional<glm::vec2> NewTutorial::HandPoint() const {
  const TutorialOverlay* overlay = _overlay.Get();
  if (!_shown || !overlay || !overlay->Hand().IsShown()) return std::nullopt;
  return overlay->Hand().Tip();
}

std::string NewTutorial::Where() const {
  return fmt::format("{} stage {} of {}", _levelName, _stageNum + 1, StageCount());
}

std::string NewTutorial::ScreenName() const {
  if (!_shown || !CurrentStage()) return "";
  std::string name;
  for (char c : _levelName)
    if (c != ' ') name += c;
  return _stageNum == 0 ? name : fmt::format("{}.{}", name, _stageNum + 1);
}

// [SECTION] Start and advance

void NewTutorial::InitTutorial(Level& level) {
  // Must come before the new level is taken: colliders narrowed for an earlier stage are restored
  // through _lockedField, which still refers to that stage's field.
  ReleaseStage();
  _level = &level;
  _levelName = level.Owner().Name();
  // The stages are copied, and the pointers from CurrentStage lead into this copy, so they must
  // not be kept across another InitTutorial.
  _stages = level.TutorialStages();
  _stageNum = 0;
  ListenToBoosters();
  ChangeStage();
}

void NewTutorial::ListenToBoosters() {
  UIBoosters* panel = UIBoosters::Instance.Get();
  // ChangeStage calls this for each stage, so a panel that appears late or is replaced gets picked
  // up, while the same panel is not subscribed to twice, which would advance two stages per event.
  if (panel == _boosterPanel.Get()) return;
  _boosterSubscriptions.Clear();
  _boosterPanel = panel;
  if (!panel) return;
  // Selecting or using any booster moves the tutorial on, whatever the stage teaches.
  _boosterSubscriptions += panel->BoosterSelectedEvent.Subscribe([this] {
    // The subscription outlives the tutorial, so a booster selected in an ordinary level arrives
    // here too and must change nothing.
    if (_level) ProgressStage();
  });
  _boosterSubscriptions += panel->BoosterUsedEvent.Subscribe([this] {
    if (_level) ProgressStage();
  });
}

bool NewTutorial::PrepareBoosterStage(const TutorialStageData& stage) {
  UIBoosters* panel = UIBoosters::Instance.Get();
  BoosterButton* button = panel ? panel->ButtonForType(stage.BoosterType) : nullptr;
  // Without a visible button the player could not finish the stage, so false makes ChangeStage
  // skip it.
  if (!button || !button->Owner().ActiveInHierarchy()) return false;
  _button = button;
  // One free use while the stock is not above what a new player starts with.
  const SettingsFacade* facade = SettingsFacade::Instance();
  PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  // Booster types count from 1 and the data from 0. A type of value 0 would wrap to the largest
  // size_t and fail the bounds check below.
  const auto index = static_cast<size_t>(stage.BoosterType) - 1;
  if (facade && progress && stage.BoosterType != BoosterType::Booster_3 &&
      index < facade->BoostersCollection().BoostersData().size()) {
    const int32_t initAmount = facade->BoostersCollection().BoostersData()[index].InitAmount();
    // With an InitAmount of 3, a stock of 3 is set to 4 while a stock of 4 stays, so replaying the
    // stage cannot pile up free uses.
    if (stage.BoosterType == BoosterType::Booster_1 && progress->Booster1Uses() <= initAmount)
      progress->SetBooster1Uses(progress->Booster1Uses() + 1);
    if (stage.BoosterType == BoosterType::Booster_2 && progress->Booster2Uses() <= initAmount)
      progress->SetBooster2Uses(progress->Booster2Uses() + 1);
  }
  button->UpdateBoosterUses();
  button->SetLocked(false, 0);
  _stageLock = true;  // the field waits for the booster
  // Applied on entering the stage, so the field is already held during StageDelay, before anything
  // shows.
  ApplyLock();
  return true;
}

// Clears the booster lock first, because ReleaseStage, called through ChangeStage, applies
// _stageLock again as it finds it.
void NewTutorial::ProgressStage() {
  _stageLock = false;  // always, even once the tutorial is over
  ApplyLock();
  if (!Running()) return;
  ++_stageNum;
  ChangeStage();
}

// Enters the stage at _stageNum or ends the tutorial past the last one. A stage that cannot be
// played calls back in here through SkipStage and ProgressStage with a higher number, so a run of
// unplayable stages is passed in one go and the recursion stops at StageCount.
void NewTutorial::ChangeStage() {
  ReleaseStage();
  Level* level = _level.Get();
  if (!level) return;
  if (_stageNum >= StageCount()) {
    level->EndTutorial();
    // Cleared before Ended is raised, so listeners find the tutorial no longer running and the
    // field released.
    ClearTutorial();
    Trace::Event("tutorial_end", {{"level", _levelName}});
    Ended.Raise();
    return;
  }
  const TutorialStageData& stage = _stages[static_cast<size_t>(_stageNum)];
  Trace::Event("tutorial_stage", {{"level", _levelName}, {"stage", _stageNum + 1}, {"of", StageCount()}});
  // Raised before the booster check, so listeners also hear of a booster stage that is then
  // skipped.
  StageEntered.Raise(_stageNum, StageCount());
  ListenToBoosters();
  if (stage.Booster && !PrepareBoosterStage(stage)) {
    SkipStage(fmt::format("the button of {} is not on the screen", Name(stage.BoosterType)));
    // SkipStage has already entered the next stage when it returns; going on would schedule
    // EnableStage again for a stage that has been left.
    return;
  }
  Invoke("EnableStage", stage.StageDelay, [this] { EnableStage(); });
}

void NewTutorial::EnableStage() {
  const TutorialStageData* stage = CurrentStage();
  PlayingField* field = Field();
  if (!stage || !field) return;
  // The stage shows on a settled field: a hand over coins still in flight teaches nothing,
  // and only a settled field tells whether the target can take the tap.
  if (!field->GridAppeared() || field->MoveActive()) {
    // Uses the name that ReleaseStage cancels, so leaving the stage also ends the retries.
    Invoke("EnableStage", RetryDelay, [this] { EnableStage(); });
    return;
  }
  FieldSlot* target = nullptr;
  if (stage->HasSlot) {
    target = field->SlotAt(stage->Slot);
    if (!target || target->IsVoid()) {
      SkipStage(fmt::format("its target slot [{}, {}] is not on the field", stage->Slot.x, stage->Slot.y));
      return;
    }
    if (stage->LockControls) {
      // The only tappable slot must be able to start a turn, or the player is stuck.
      const Coin* top = field->TopCoin(stage->Slot);
      if (target->IsBlocked() || !top || !top->Data() || top->Data()->Type() != CoinType::Mergeable) {
        SkipStage(fmt::format("its target slot [{}, {}] has no ordinary coin on top to tap", stage->Slot.x,
                              stage->Slot.y));
        return;
      }
    }
  }

  // The checks that can skip the stage all lie above, so a skipped stage never appears on the
  // screen.
  _shown = true;
  // Remembered so that the locks are later undone on this same field, even if the level no longer
  // gives it.
  _lockedField = field;
  _showLock = true;
  ApplyLock();
  Invoke("EnableControls", stage->EnableControlsDelay, [this] { EnableControls(); });
  if (stage->AwaitTap) _turnSubscription = field->TurnInitiatedEvent.Subscribe([this] { OnTurnInitiated(); });
  if (target && stage->AwaitTap && stage->LockControls) {
    // The order matters: all slots are switched off first, then the target alone is switched on
    // again.
    field->UpdateAllSlotsColliders(false);
    target->UpdateCollider(true);
    _collidersLocked = true;
  }
  if (TutorialOverlay* overlay = _overlay.Get()) {
    overlay->ShowStage(stage->Text, CutOutRect(*stage), !stage->AwaitTap && !stage->Booster && !stage->AwaitBooster);
    TutorialHand& hand = overlay->Hand();
    // The hand needs something to point at, so a stage with neither a slot nor a button goes
    // without it.
    if (!stage->DisableHand && (target || (stage->Booster && _button))) {
      hand.Show();
      hand.Play();
    }
  }
  // Places the hand at once; otherwise it would stand on an older target until the next Update.
  PlaceStage();
}

// Lifts only the lock of the showing. A booster stage stays locked through _stageLock until it
// advances.
void NewTutorial::EnableControls() {
  _showLock = false;
  ApplyLock();
}

void NewTutorial::OnTurnInitiated() {
  // Dropped before advancing, so another turn cannot advance the tutorial through this
  // subscription.
  _turnSubscription.Reset();
  if (_collidersLocked) {
    if (PlayingField* field = _lockedField.Get()) field->UpdateAllSlotsColliders(true);
    _collidersLocked = false;
  }
  ProgressStage();
}

void NewTutorial::SkipStage(const std::string& why) {
  Log::Warning("tutorial: {}: {}; skipped", Where(), why);
  ProgressStage();
}

// Lets go of the level without raising Ended. The references are emptied last because ApplyLock
// finds the field through them, and the level name stays for listeners of Ended.
void NewTutorial::ClearTutorial() {
  ReleaseStage();
  _showLock = _stageLock = false;
  ApplyLock();
  _level = nullptr;
  _button = nullptr;
  _lockedField = nullptr;
}

// [SECTION] What a stage sets up, and undoing it

void NewTutorial::ApplyLock() {
  // The field locked earlier is preferred to the level's current one, so locking and unlocking
  // reach the same object. Either flag alone holds it: after EnableControls on a booster stage the
  // flags are false and true, and the field stays locked.
  if (PlayingField* field = _lockedField ? _lockedField.Get() : Field()) {
    field->UpdateControlsByTutorial(_showLock || _stageLock);
    _lockedField = field;
  }
}

// Leaves _stageLock to the callers: ProgressStage and OnDestroy clear it beforehand, ClearTutorial
// right after. The delayed calls are cancelled here, or they would show or unlock a stage already
// left.
void NewTutorial::ReleaseStage() {
  CancelInvoke("EnableStage");
  CancelInvoke("EnableControls");
  _turnSubscription.Reset();
  _showLock = false;
  if (PlayingField* field = _lockedField.Get()) {
    if (_collidersLocked) field->UpdateAllSlotsColliders(true);
    field->UpdateControlsByTutorial(_stageLock);
  }
  _collidersLocked = false;
  _shown = false;
  if (TutorialOverlay* overlay = _overlay.Get()) overlay->Hide();
}

void NewTutorial::OnDestroy() {
  _stageLock = false;
  ReleaseStage();
  _boosterSubscriptions.Clear();
}

// [SECTION] Placing the hand and the cut-out

std::optional<UIRect> NewTutorial::CutOutRect(const TutorialStageData& stage) const {
  // The result is in screen pixels; an empty one means no hole. A booster stage without cells of
  // its own frames its button, and other stages frame the listed cells or, with none listed, the
  // target slot.
  const PlayingField* field = Field();
  const Camera* camera = Camera::Main();
  const TutorialOverlay* overlay = _overlay.Get();
  if (stage.NoCutOut || !overlay) return std::nullopt;
  if (stage.Booster && stage.CutOut.empty()) {
    // An interface target: the cut-out frames the button itself.
    BoosterButton* button = _button.Get();
    if (!button) return std::nullopt;
    const UIRect rect = RectTransform::Of(button->Owner()).ScreenRect();
    // Padding is given in canvas units: 10 at a scale factor of 2 is 20 pixels, so a button 100
    // wide starting at x 300 gets a hole 140 wide starting at 280.
    const float pad = stage.CutOutPadding * overlay->GetCanvas().ScaleFactor();
    return UIRect{rect.Min - glm::vec2(pad), rect.Size + glm::vec2(2.f * pad)};
  }
  if (!field || !camera) return std::nullopt;
  std::vector<glm::ivec2> cells = stage.CutOut;
  if (cells.empty() && stage.HasSlot) cells.push_back(stage.Slot);
  if (cells.empty()) return std::nullopt;
  // Starting from reversed extremes lets the first projected point set both corners. If no cell
  // has a slot they stay reversed, which the check after the loop detects.
  glm::vec2 lo(std::numeric_limits<float>::max());
  glm::vec2 hi(std::numeric_limits<float>::lowest());
  const FieldDesign& design = field->Design();
  const float hx = design.HorizontalDistance * 0.5f;
  const float hz = design.VerticalDistance * 0.5f;
  for (const glm::ivec2& cell : cells) {
    const FieldSlot* slot = field->SlotAt(cell);
    if (!slot) continue;
    const glm::vec3 base = slot->GetTransform().Position();
    const glm::vec3 top = field->NextCoinPosition(cell).value_or(base);
    // Four ground corners half a slot spacing from the centre, plus the place of the next coin, so
    // the hole takes in the height of the stack. One rectangle covers all cells, with whatever
    // lies between them.
    for (const glm::vec3& p : {base + glm::vec3(-hx, 0.f, -hz), base + glm::vec3(hx, 0.f, -hz),
                               base + glm::vec3(-hx, 0.f, hz), base + glm::vec3(hx, 0.f, hz), top}) {
      const glm::vec2 s(camera->WorldToScreenPoint(p));
      lo = glm::min(lo, s);
      hi = glm::max(hi, s);
    }
  }
  if (lo.x > hi.x) return std::nullopt;
  const float pad = stage.CutOutPadding * overlay->GetCanvas().ScaleFactor();
  return UIRect{lo - glm::vec2(pad), hi - lo + glm::vec2(2.f * pad)};
}

// Recomputed on each Update while the stage shows, so hole and hand follow the camera. Dimming is
// turned off while the booster panel shows its own hint.
void NewTutorial::PlaceStage() {
  const TutorialStageData* stage = CurrentStage();
  TutorialOverlay* overlay = _overlay.Get();
  const PlayingField* field = Field();
  if (!_shown || !stage || !overlay || !field) return;
  overlay->SetHole(CutOutRect(*stage));
  const UIBoosters* panel = UIBoosters::Instance.Get();
  overlay->SetDimmed(!(panel && panel->HintVisible()));
  if (BoosterButton* button = TargetButton())
    overlay->Hand().PointAt(RectTransform::Of(button->Owner()).ScreenRect().Center());
  // Runs after the button case, so a stage with both a button and a slot has the hand on the slot.
  if (stage->HasSlot)
    if (const FieldSlot* slot = field->SlotAt(stage->Slot)) overlay->Hand().PointAt(TutorialHand::SlotScreenPoint(*field, *slot));
}

void NewTutorial::Update() {
  if (!_level) {
    // The level object is gone, or the tutorial was already cleared; only leftovers of a stage
    // need undoing.
    if (_lockedField || _shown) ClearTutorial();
    return;
  }
  // The level was left, won or lost: the tutorial lets go of it; a retry starts it again.
  const Level* level = _level.Get();
  const PlayingField* field = level ? level->Field() : nullptr;
  const UIManager* ui = UIManager::Instance.Get();
  // A missing UIManager counts as being in play, so the stages also run without the interface.
  const bool playing = level && Level::Current() == level && field && !field->HasWon() &&
                       (!ui || ui->CurrentState() == UIState::ActionPhase);
  if (!playing) {
    // Ended is not raised here, so GameTutorials does not record the level as completed.
    ClearTutorial();
    return;
  }
  PlaceStage();
}

}  // namespace mf
