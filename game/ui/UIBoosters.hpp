#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "game/content/BoosterType.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class BoosterButton;
class BoosterCoin;
class BoosterData;
class BoosterHammer;
class BoosterOverlay;
class CanvasGroup;
class FieldSlot;
class PlayingField;

// The booster panel: the three boosters' buttons, their stock (uses saved in the progress,
// else paid with coins), the selection with its hint overlay, the next touch on the field
// as the booster's target, the charge, and the hammer's flight or the coin's drop before
// the field does its part. A booster acts only on a settled field and only on a target it
// can change; otherwise the touch is ignored and nothing is charged.
class UIBoosters : public TweenAnimatedUIElement {
public:
  static inline ObjectRef<UIBoosters> Instance;

  // What a use took: one of the owned uses, or the price in coins.
  enum class Charge { Use, Coins };
  struct BoosterTypeToData {
    mf::BoosterType Type = mf::BoosterType::None;
    const BoosterData* Data = nullptr;
  };

  // [SECTION] Wiring (design-time values)
  // Which data belongs to which booster; when never set, the settings' three boosters.
  void SetBoostersToUnlockLevel(std::vector<BoosterTypeToData> entries) { _boostersToUnlockLevel = std::move(entries); }
  const std::vector<BoosterTypeToData>& BoostersToUnlockLevel() const;
  void SetButtons(std::vector<BoosterButton*> buttons);
  void SetOverlay(BoosterOverlay* overlay);
  BoosterOverlay* Overlay() const { return _boosterOverlay.Get(); }
  void SetHammer(BoosterHammer* hammer);
  // The panel's own group: it stops catching touches while the hammer strikes.
  void SetPanelGroup(CanvasGroup* group);
  // Every booster unlocked whatever the saved level (a level played on its own).
  void SetUnlockAll(bool value) { _unlockAll = value; }

  // [SECTION] Events (the staged tutorial)
  Event<> BoosterSelectedEvent;
  Event<> BoosterUsedEvent;
  // A touch was taken as a booster's target: the booster, and what it charged (none when
  // it was refused: not enough coins).
  Event<mf::BoosterType, std::optional<Charge>> BoosterCharged;

  // [SECTION] The panel
  void Show() override;
  // Places, locks and fills every button from the saved progress.
  void RefreshButtons();
  void SelectBooster1() { SelectBooster(mf::BoosterType::Booster_1); }
  void SelectBooster2() { SelectBooster(mf::BoosterType::Booster_2); }
  void SelectBooster3() { SelectBooster(mf::BoosterType::Booster_3); }
  void SelectBooster(mf::BoosterType type);
  // A press on the booster's button as the player makes it: nothing on a locked booster,
  // the price bounce on one that cannot be paid for, else the selection. True when selected.
  bool PressButton(mf::BoosterType type);
  void ResetBoosters();
  // One more use of the booster, shown at once.
  void AddBooster(mf::BoosterType type);
  BoosterButton* ButtonForType(mf::BoosterType type) const;
  mf::BoosterType SelectedBooster() const { return _selectedBooster; }
  bool HintVisible() const { return _hintVisible; }
  bool IsLocked(mf::BoosterType type) const;
  // It has uses left, or the coins cover its price.
  bool CanAfford(mf::BoosterType type) const;
  // The hammer's flight or the coin's drop of a use is still running.
  bool UseRunning() const { return _useRunning; }

  // [SECTION] The touch. The frame update casts the touch into the field and calls this
  // with the slot hit (null: nothing of the field was hit, and the booster is deselected).
  void TouchSlot(FieldSlot* slot);

  // [SECTION] The stock in the saved progress
  static int32_t Uses(mf::BoosterType type);
  static void SetUses(mf::BoosterType type, int32_t value);
  const BoosterData* DataFor(mf::BoosterType type) const;

  // [SECTION] Default look: the row of three buttons at the bottom of the HUD and the
  // overlay on `overlayParent` (a canvas under the HUD's buttons).
  static UIBoosters& Create(GameObject& hudParent, GameObject& overlayParent);

  // Every frame while a booster is selected: reads the touch. Must not wait on anything.
  void Update() override;

protected:
  // When created: takes the process-wide slot. Must not read the progress (it may not
  // exist yet).
  void Awake() override;
  // When first enabled (the play scene starts): the buttons from the saved progress.
  void OnEnable() override;

private:
  void ShowHint();
  void HideHint();
  // Takes a use, or the price when none is left; nothing when the coins do not cover it.
  std::optional<Charge> ChargeBooster(mf::BoosterType type);
  void UseBooster1(PlayingField& field, FieldSlot& slot);
  void UseBooster2(PlayingField& field, FieldSlot& slot);
  void UseBooster3(PlayingField& field, FieldSlot& slot);
  void RefreshAllUses();

  std::vector<BoosterTypeToData> _boostersToUnlockLevel;
  std::vector<ObjectRef<BoosterButton>> _boosterButtons;
  ObjectRef<BoosterOverlay> _boosterOverlay;
  ObjectRef<BoosterHammer> _boosterHammer;
  ObjectRef<CanvasGroup> _myCg;
  mf::BoosterType _selectedBooster = mf::BoosterType::None;
  bool _hintVisible = false;
  bool _unlockAll = false;
  bool _placed = false;
  bool _useRunning = false;
  Tween _overlayFade;
  Sequence _choreography;
  std::vector<Subscription> _buttonClicks;
};

}  // namespace mf
