/*
 * Runs a booster from the button press to its effect on the field. PressButton checks lock and
 * cost, then selects, which shows the hint and freezes the field. Update turns the next touch into
 * a slot, and TouchSlot tests the target, charges and starts the matching use. The first two uses
 * lock the field's controls and set _useRunning until their delayed callbacks clear both; the
 * third acts at once. Uses and coins live in the saved progress, so the panel itself holds only
 * the selection and a few flags.
 */
#include "game/ui/UIBoosters.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/audio/SoundService.hpp"
#include "game/boosters/BoosterCoin.hpp"
#include "game/boosters/BoosterHammer.hpp"
#include "game/content/BoosterData.hpp"
#include "game/content/BoostersCollection.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/FieldFeedback.hpp"
#include "game/field/FieldReferer.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/presentation/PlayScreenLayout.hpp"
#include "game/ui/BoosterButton.hpp"
#include "game/ui/BoosterOverlay.hpp"
#include "game/ui/UICoins.hpp"

namespace mf {

namespace {

// Both fades take this long whatever alpha they start from, so a half-finished fade is reversed
// more slowly than it ran.
constexpr float HintFade = 0.2f;

PlayingField* CurrentField() {
  Level* level = Level::Current();
  return level ? level->Field() : nullptr;
}

const JuiceSettings* Juice() {
  const SettingsFacade* facade = SettingsFacade::Instance();
  return facade ? &facade->JuiceSettings() : nullptr;
}

}  // namespace

// [SECTION] Wiring

void UIBoosters::Awake() {
  Instance = this;
  TweenAnimatedUIElement::Awake();
  if (BoosterOverlay* overlay = _boosterOverlay.Get()) overlay->Cg().SetAlpha(0.f);
}

void UIBoosters::OnEnable() {
  TweenAnimatedUIElement::OnEnable();
  // Enabling can happen many times, but only the first one fills the buttons; later refreshes come
  // through Show or a direct call.
  if (_placed) return;
  _placed = true;
  RefreshButtons();
}

// Fills the list on first use. While the settings are not available it stays empty, so the next
// call tries again; entries given through the setter are never overwritten unless that list was
// empty.
const std::vector<UIBoosters::BoosterTypeToData>& UIBoosters::BoostersToUnlockLevel() const {
  if (_boostersToUnlockLevel.empty())
    if (const SettingsFacade* facade = SettingsFacade::Instance()) {
      const auto& data = facade->BoostersCollection().BoostersData();
      auto& entries = const_cast<std::vector<BoosterTypeToData>&>(_boostersToUnlockLevel);
      // The order of the settings decides the type: position 0 becomes the booster with value 1,
      // position 1 the one with value 2. The entries point at the settings' data and do not copy
      // it.
      for (size_t i = 0; i < data.size(); ++i) entries.push_back({static_cast<mf::BoosterType>(i + 1), &data[i]});
    }
  return _boostersToUnlockLevel;
}

void UIBoosters::SetButtons(std::vector<BoosterButton*> buttons) {
  _boosterButtons.clear();
  // The old clicks go together with the old buttons; otherwise a replaced button could still
  // select a booster.
  _buttonClicks.clear();
  for (BoosterButton* button : buttons) {
    _boosterButtons.emplace_back(button);
    if (Button* main = button ? button->MainButton() : nullptr) {
      // The type is read once, here, so a button has to know its booster before it is handed over.
      const mf::BoosterType type = button->BoosterType();
      _buttonClicks.push_back(main->OnClick.Subscribe([this, type] { PressButton(type); }));
    }
  }
}

void UIBoosters::SetOverlay(BoosterOverlay* overlay) {
  _boosterOverlay = overlay;
  if (overlay) overlay->Cg().SetAlpha(0.f);
}

void UIBoosters::SetHammer(BoosterHammer* hammer) { _boosterHammer = hammer; }
void UIBoosters::SetPanelGroup(CanvasGroup* group) { _myCg = group; }

const BoosterData* UIBoosters::DataFor(mf::BoosterType type) const {
  for (const BoosterTypeToData& entry : BoostersToUnlockLevel())
    if (entry.Type == type) return entry.Data;
  return nullptr;
}

BoosterButton* UIBoosters::ButtonForType(mf::BoosterType type) const {
  for (const ObjectRef<BoosterButton>& button : _boosterButtons)
    if (BoosterButton* b = button.Get(); b && b->BoosterType() == type) return b;
  return nullptr;
}

// [SECTION] Stock

int32_t UIBoosters::Uses(mf::BoosterType type) {
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (!progress) return 0;
  switch (type) {
    case mf::BoosterType::Booster_1: return progress->Booster1Uses();
    case mf::BoosterType::Booster_2: return progress->Booster2Uses();
    case mf::BoosterType::Booster_3: return progress->Booster3Uses();
    default: return 0;
  }
}

void UIBoosters::SetUses(mf::BoosterType type, int32_t value) {
  PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (!progress) return;
  switch (type) {
    case mf::BoosterType::Booster_1: progress->SetBooster1Uses(value); break;
    case mf::BoosterType::Booster_2: progress->SetBooster2Uses(value); break;
    case mf::BoosterType::Booster_3: progress->SetBooster3Uses(value); break;
    default: break;
  }
}

bool UIBoosters::IsLocked(mf::BoosterType type) const {
  const BoosterData* data = DataFor(type);
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  // A booster without data counts as locked even when everything is unlocked, while missing
  // progress counts as unlocked. With an unlock index of 4, level index 3 is locked and 4 is open.
  if (!data) return true;
  return !_unlockAll && progress && progress->LevelIndex() < data->UnlockLevelIndex();
}

bool UIBoosters::CanAfford(mf::BoosterType type) const {
  const BoosterData* data = DataFor(type);
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (!data || !progress) return false;
  // An owned use is enough whatever the coins. With no uses and a price of 100, 100 coins are
  // enough and 99 are not.
  return Uses(type) > 0 || progress->Coins() >= data->PurchasePrice();
}

std::optional<UIBoosters::Charge> UIBoosters::ChargeBooster(mf::BoosterType type) {
  PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  const BoosterData* data = DataFor(type);
  if (!progress || !data) return std::nullopt;
  const int32_t uses = Uses(type);
  // Owned uses go before coins: with 3 uses left the stock drops to 2 and the coins stay as they
  // are.
  if (uses > 0) {
    SetUses(type, uses - 1);
    return Charge::Use;
  }
  // None left: the price, only when the coins cover it.
  if (progress->Coins() < data->PurchasePrice()) return std::nullopt;
  progress->SetCoins(progress->Coins() - data->PurchasePrice());
  // The coin counter does not follow the saved amount by itself, so it is told to read it again.
  if (UICoins* coins = UICoins::Instance.Get()) coins->UpdateText();
  return Charge::Coins;
}

void UIBoosters::AddBooster(mf::BoosterType type) {
  if (type == mf::BoosterType::None) return;
  SetUses(type, Uses(type) + 1);
  if (BoosterButton* button = ButtonForType(type)) {
    button->UpdateBoosterUses();
    button->PlayAddedAnimation();
  }
}

// [SECTION] The panel

void UIBoosters::Show() {
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  const LevelsContainer* catalogue = progress ? progress->Catalogue() : nullptr;
  const int32_t tutorials = catalogue ? static_cast<int32_t>(catalogue->Tutorials().size()) : 0;
  // On tutorial levels the buttons keep the state they were given, because a refresh would lock
  // them again by level. With 3 tutorials, level indices 0 to 2 skip the refresh and 3 is the
  // first to do it.
  if (!progress || progress->LevelIndex() >= tutorials) RefreshButtons();
  TweenAnimatedUIElement::Show();
}

void UIBoosters::RefreshButtons() {
  for (const BoosterTypeToData& entry : BoostersToUnlockLevel()) {
    BoosterButton* button = ButtonForType(entry.Type);
    if (!button || !entry.Data) continue;
    // Level indices start at 0 and the button is given a number starting at 1, so an unlock index
    // of 4 is passed as 5.
    button->SetLocked(IsLocked(entry.Type), entry.Data->UnlockLevelIndex() + 1);
    button->UpdateBooster(entry.Data);
  }
}

void UIBoosters::RefreshAllUses() {
  // A charge in coins changes what every button can afford, not only the one used.
  for (const ObjectRef<BoosterButton>& button : _boosterButtons)
    if (BoosterButton* b = button.Get()) b->UpdateBoosterUses();
}

bool UIBoosters::PressButton(mf::BoosterType type) {
  // The button's own state decides: a tutorial stage unlocks a button before its level.
  const BoosterButton* shown = ButtonForType(type);
  if (shown ? shown->Locked() : IsLocked(type)) return false;
  // This only looks at the cost; nothing is taken until TouchSlot has a valid target.
  if (!CanAfford(type)) {
    if (BoosterButton* button = ButtonForType(type)) button->OnNotEnoughButtonClick();
    return false;
  }
  SelectBooster(type);
  // Also true when the booster was already selected, since SelectBooster then leaves it as it is.
  return _selectedBooster == type;
}

void UIBoosters::SelectBooster(mf::BoosterType type) {
  FieldFeedback::PlayHaptic(HapticKind::Light);
  if (_selectedBooster == type) return;
  // Has to run before the new type is stored, because it sets the selection to None. It also
  // unfreezes the field, which is frozen again below.
  ResetBoosters();
  _selectedBooster = type;
  ShowHint();
  if (PlayingField* field = CurrentField()) field->FreezeField(true);
  // Raised last, so listeners find the selection, the hint and the frozen field already in place.
  BoosterSelectedEvent.Raise();
}

// Can be called with nothing selected: the hint part then returns early, but the field is still
// unfrozen.
void UIBoosters::ResetBoosters() {
  _selectedBooster = mf::BoosterType::None;
  HideHint();
  if (PlayingField* field = CurrentField()) field->FreezeField(false);
}

void UIBoosters::ShowHint() {
  BoosterOverlay* overlay = _boosterOverlay.Get();
  // Set before the overlay is checked, so HintVisible follows the selection even on a panel
  // without an overlay.
  _hintVisible = true;
  if (!overlay) return;
  if (const BoosterData* data = DataFor(_selectedBooster)) overlay->Initialize(*data);
  overlay->EnableMask(true);
  // Switching boosters runs HideHint and ShowHint in one go. Without this the fade-out just
  // started would pull the alpha back down and switch the mask off when it ends.
  _overlayFade.Kill();
  CanvasGroup* cg = &overlay->Cg();
  // Starts from the current alpha, so an interrupted fade goes on without a jump. The setter holds
  // a plain pointer to the group, hence the link that ties the tween to the group's owner.
  _overlayFade = Tweens::Float(cg->Alpha(), 1.f, HintFade, [cg](float a) { cg->SetAlpha(a); }).SetLink(cg->Owner());
}

void UIBoosters::HideHint() {
  if (!_hintVisible) return;
  _hintVisible = false;
  BoosterOverlay* overlay = _boosterOverlay.Get();
  if (!overlay) return;
  _overlayFade.Kill();
  CanvasGroup* cg = &overlay->Cg();
  ObjectRef<BoosterOverlay> overlayRef = overlay;
  _overlayFade = Tweens::Float(cg->Alpha(), 0.f, HintFade, [cg](float a) { cg->SetAlpha(a); })
                     .SetLink(cg->Owner())
                     .OnComplete([overlayRef] {
                       // The mask stays on until the dim has faded out, so it does not vanish in
                       // the middle of the fade.
                       if (BoosterOverlay* o = overlayRef.Get()) o->EnableMask(false);
                     });
}

// [SECTION] The touch and the uses

void UIBoosters::Update() {
  // Reads the raw press, which includes those the interface consumed; these must be seen too,
  // because they can cancel the selection.
  if (_selectedBooster == mf::BoosterType::None || !Input::RawPointerDown()) return;
  if (Input::PointerConsumed()) {
    // A press the interface took: the panel's own buttons choose (or keep) a booster;
    // anything else (the dimmed overlay, another button) is a touch off the field.
    const GameObject* hit = UISystem::Get().Raycast(Input::PointerPosition());
    if (!hit || !hit->GetTransform().IsChildOf(GetTransform())) ResetBoosters();
    return;
  }
  Camera* camera = Camera::Main();
  FieldSlot* slot = nullptr;
  RaycastHit hit;
  if (camera && Physics::Raycast(GetWorld(), camera->ScreenPointToRay(Input::PointerPosition()), 100.f, &hit))
    if (GameObject* object = hit.Object.Get())
      if (FieldReferer* referer = object->GetComponent<FieldReferer>()) slot = referer->GetFieldSlot();
  // The slot is null when there is no camera, the ray hits nothing within 100 units, or the object
  // hit has no FieldReferer; TouchSlot then deselects.
  TouchSlot(slot);
}

void UIBoosters::TouchSlot(FieldSlot* slot) {
  const mf::BoosterType type = _selectedBooster;
  if (type == mf::BoosterType::None) return;
  if (!slot || slot->IsVoid()) {
    ResetBoosters();
    return;
  }
  PlayingField* field = CurrentField();
  // A use still on its way, a turn or a booster flow still running, a won level, or a
  // target the booster would not change: the touch is ignored and nothing is charged.
  if (!field || _useRunning) return;
  const GridCoords at = slot->Coords();
  // Each booster has its own test on the field; the last branch serves Booster_3, as None has
  // already returned above.
  const bool takes = type == mf::BoosterType::Booster_1   ? field->CanBreakSlotContent(at)
                     : type == mf::BoosterType::Booster_2 ? field->CanForceEvolution(at)
                                                          : field->CanMergeAll(at);
  if (!takes) return;
  const std::optional<Charge> charge = ChargeBooster(type);
  // Raised before the result is looked at, so a refused charge is reported as well, with an empty
  // value.
  BoosterCharged.Raise(type, charge);
  if (!charge) {
    // No use left and too few coins: refused, with the price bounce.
    if (BoosterButton* button = ButtonForType(type)) button->OnNotEnoughButtonClick();
    ResetBoosters();
    return;
  }
  RefreshAllUses();
  if (type == mf::BoosterType::Booster_1) UseBooster1(*field, *slot);
  if (type == mf::BoosterType::Booster_2) UseBooster2(*field, *slot);
  if (type == mf::BoosterType::Booster_3) UseBooster3(*field, *slot);
}

void UIBoosters::UseBooster1(PlayingField& field, FieldSlot& slot) {
  // Clears the selection and the freeze first; the Booster lock then takes over holding the
  // controls until release.
  ResetBoosters();
  BoosterUsedEvent.Raise();
  field.UpdateControls(true, ControlsLock::Booster);
  if (CanvasGroup* cg = _myCg.Get()) cg->SetBlocksRaycasts(false);
  _useRunning = true;

  const JuiceSettings* juice = Juice();
  glm::vec3 target = slot.GetTransform().Position();
  // With a stack in the slot the hammer aims at the place the next coin would take, otherwise at a
  // point above the slot, 2 units up when there are no settings.
  if (std::optional<glm::vec3> next = field.StackAt(slot.Coords()) ? field.NextCoinPosition(slot.Coords()) : std::nullopt)
    target = *next;
  else
    target.y += juice ? juice->Misc().HammerYOffset() : 2.f;

  // The callbacks run after the flight, when the field, the slot or the panel may be gone, so they
  // hold checked references.
  ObjectRef<PlayingField> fieldRef = &field;
  ObjectRef<FieldSlot> slotRef = &slot;
  ObjectRef<UIBoosters> self = this;
  auto strike = [fieldRef, slotRef] {
    FieldFeedback::PlayHaptic(HapticKind::Heavy);
    if (PlayingField* f = fieldRef.Get()) f->BreakSlotContent(slotRef.Get());
  };
  auto release = [self, fieldRef] {
    if (PlayingField* f = fieldRef.Get()) f->UpdateControls(false, ControlsLock::Booster);
    if (UIBoosters* panel = self.Get()) {
      if (CanvasGroup* cg = panel->_myCg.Get()) cg->SetBlocksRaycasts(true);
      panel->_useRunning = false;
    }
  };
  BoosterHammer* hammer = _boosterHammer.Get();
  // Without a hammer the use has already been charged, so the effect and the unlocking happen at
  // once.
  if (!hammer) {
    strike();
    release();
    return;
  }
  ObjectRef<BoosterHammer> hammerRef = hammer;
  _choreography = hammer->MoveToPosition(target, true);
  _choreography.OnComplete([self, hammerRef, strike, release] {
    BoosterHammer* h = hammerRef.Get();
    UIBoosters* panel = self.Get();
    // If the hammer or the panel disappears in flight, the strike is still made and the controls
    // are still given back.
    if (!h || !panel) {
      strike();
      release();
      return;
    }
    h->PerformHit(strike);
    // The strike is passed to the hammer, while the controls wait for the whole hit duration
    // before they are released and the hammer flies home.
    panel->Invoke("HammerStruck", h->HitDuration(), [hammerRef, release] {
      release();
      if (BoosterHammer* back = hammerRef.Get()) back->MoveToInitPosition();
    });
  });
}

void UIBoosters::UseBooster2(PlayingField& field, FieldSlot& slot) {
  if (const JuiceSettings* juice = Juice()) SoundService::Get().Play(*this, juice->InteractionSounds().UseBoosterCoinSound());
  field.UpdateControls(true, ControlsLock::Booster);
  ResetBoosters();
  BoosterUsedEvent.Raise();
  _useRunning = true;

  // Falls back to the slot's own position when the field gives no place for a next coin.
  const glm::vec3 drop = field.NextCoinPosition(slot.Coords()).value_or(slot.GetTransform().Position());
  Level* level = Level::Current();
  BoosterCoin& coin = BoosterCoin::Create(level ? level->Owner() : field.Owner(), drop);
  ObjectRef<PlayingField> fieldRef = &field;
  ObjectRef<FieldSlot> slotRef = &slot;
  ObjectRef<UIBoosters> self = this;
  ObjectRef<BoosterCoin> coinRef = &coin;
  // The delay equals the coin's own animation, so the evolution happens as the drop ends. The
  // field changes before its controls are unlocked, and the coin object is destroyed last.
  Invoke("CoinDropped", coin.AnimationDuration(), [fieldRef, slotRef, self, coinRef] {
    FieldFeedback::PlayHaptic(HapticKind::Heavy);
    if (PlayingField* f = fieldRef.Get()) {
      f->ForceEvolution(slotRef.Get());
      f->UpdateControls(false, ControlsLock::Booster);
    }
    if (UIBoosters* panel = self.Get()) panel->_useRunning = false;
    if (BoosterCoin* c = coinRef.Get()) c->GetWorld().Destroy(&c->Owner());
  });
}

void UIBoosters::UseBooster3(PlayingField& field, FieldSlot& slot) {
  if (const JuiceSettings* juice = Juice()) SoundService::Get().Play(*this, juice->InteractionSounds().UseBoosterDiscoSound());
  FieldFeedback::PlayHaptic(HapticKind::Heavy);
  // Nothing flies here, so there is no delayed callback and _useRunning stays false; the selection
  // is cleared after the merge has been asked for.
  field.MergeAllCoinsMatchingFirstCoin(&slot);
  ResetBoosters();
}

// [SECTION] Default look

UIBoosters& UIBoosters::Create(GameObject& hudParent, GameObject& overlayParent) {
  World& world = hudParent.GetWorld();
  // The overlay first, so that the panel's buttons draw above the dim.
  BoosterOverlay& overlay = BoosterOverlay::Create(overlayParent);
  GameObject& root = world.Create("UIBoosters", &hudParent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform& rect = RectTransform::Of(root);
  rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  constexpr float step = PlayScreenLayout::BoosterButtonSize + PlayScreenLayout::BoosterButtonSpacing;
  rect.SetAnchoredPosition({0.f, PlayScreenLayout::BoosterPanelCenterY});
  rect.SetSizeDelta({3.f * step, PlayScreenLayout::BoosterPanelHeight});
  auto& group = root.AddComponent<CanvasGroup>();
  std::vector<BoosterButton*> buttons;
  for (int i = 0; i < 3; ++i) {
    BoosterButton& button = BoosterButton::Create(root, static_cast<mf::BoosterType>(i + 1));
    // Offsets are -step, 0 and +step, which centres three buttons in a panel 3 * step wide.
    RectTransform::Of(button.Owner()).SetAnchoredPosition({step * static_cast<float>(i - 1), 0.f});
    buttons.push_back(&button);
  }
  auto& panel = root.AddComponent<UIBoosters>();
  // The buttons have to be known before the root is activated, because the first enabling fills
  // them. No hammer is set here; until SetHammer is called, Booster_1 strikes without a flight.
  panel.SetButtons(buttons);
  panel.SetPanelGroup(&group);
  panel.SetOverlay(&overlay);
  root.SetActive(true);
  return panel;
}

}  // namespace mf
