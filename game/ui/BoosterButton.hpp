#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/ui/UITypes.hpp"
#include "game/content/BoosterType.hpp"

namespace mf {

class BoosterData;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Label;
class LocalizeWithFormatting;

// One button of the booster panel: the booster's icon on a rounded back, a badge with the
// uses left (or a price pill with a coin when none are left), a second button over it that
// answers a press the player cannot afford with a bounce of the price, and a cover with
// the level that unlocks it. The panel binds the main button's press to its selection.
class BoosterButton : public Component {
public:
  // The default look under `parent` (a square of the play layout's button size, pivot at
  // its centre; the caller places it).
  static BoosterButton& Create(GameObject& parent, BoosterType type);

  mf::BoosterType BoosterType() const { return _boosterType; }
  void SetBoosterType(mf::BoosterType type) { _boosterType = type; }
  const BoosterData* Data() const { return _boosterData; }

  // Locked: the cover shows "level N" (N = `unlockLevelNumber`) and catches touches, the
  // booster's pictures are hidden.
  void SetLocked(bool value, int unlockLevelNumber);
  bool Locked() const { return _locked; }
  int UnlockLevelNumber() const { return _unlockLevelNumber; }
  // Keeps the booster's description (its icon, its price), then refreshes the uses.
  void UpdateBooster(const BoosterData* data);
  // Reads the saved uses of this booster and the coins: uses, or the price when none are
  // left; an unaffordable price makes the main button unpressable and greys the pictures.
  void UpdateBoosterUses();
  // The price label bounces and flashes the warning colour.
  void OnNotEnoughButtonClick();
  // The default animation when a use was added: the button swells and settles.
  void PlayAddedAnimation();

  // What the button shows now: the uses, the price (0 while uses are left), whether the
  // player can pay, and how many price bounces were started.
  int ShownUses() const { return _shownUses; }
  int ShownPrice() const { return _shownPrice; }
  bool Affordable() const { return _affordable; }
  int PriceBounces() const { return _priceBounces; }

  Button* MainButton() const { return _thisButton.Get(); }
  Button* NotEnoughMoneyButton() const { return _notEnoughMoneyButton.Get(); }
  Label* UsesText() const { return _usesText.Get(); }
  Label* PriceText() const { return _priceText.Get(); }
  Image* PriceIcon() const { return _priceIcon.Get(); }
  CanvasGroup* LockedBlockCg() const { return _lockedBlockCg.Get(); }

  // [SECTION] Parts (the default look sets them)
  void SetImages(std::vector<ObjectRef<Image>> images);
  void SetIcon(Image* icon);
  void SetUsesText(Label* label, GameObject* badge);
  void SetPriceText(Label* label, Image* icon, GameObject* pill);
  void SetButtons(Button* main, Button* notEnoughMoney);
  void SetLockedBlock(CanvasGroup* cover, LocalizeWithFormatting* levelRequiredText);
  // The ring shown round the button while the panel has its booster selected.
  void SetSelectionRing(GameObject* ring);
  bool Selected() const { return _selected; }

protected:
  // When created: remembers the price label's colour and listens to the second button.
  void Start() override;
  // After every update: the ring follows the panel's selection. Must not start flows.
  void LateUpdate() override;
  // Stops the bounce; the subscription ends with the component.
  void OnDestroy() override;

private:
  // The display step for a number of uses left.
  void UpdateBooster(int usesLeft);
  void Listen();

  mf::BoosterType _boosterType = mf::BoosterType::None;
  const BoosterData* _boosterData = nullptr;
  std::vector<ObjectRef<Image>> _images;
  ObjectRef<Image> _icon;
  ObjectRef<Label> _usesText;
  ObjectRef<GameObject> _usesBadge;
  ObjectRef<Label> _priceText;
  ObjectRef<Image> _priceIcon;
  ObjectRef<GameObject> _pricePill;
  ObjectRef<Button> _thisButton;
  ObjectRef<Button> _notEnoughMoneyButton;
  ObjectRef<CanvasGroup> _lockedBlockCg;
  ObjectRef<LocalizeWithFormatting> _lockedLevelRequiredText;
  ObjectRef<GameObject> _selectionRing;
  bool _selected = false;
  Color _initPriceTextColor = ColorWhite;
  bool _initColorTaken = false;
  bool _locked = false;
  int _unlockLevelNumber = 0;
  int _shownUses = 0;
  int _shownPrice = 0;
  bool _affordable = true;
  int _priceBounces = 0;
  Sequence _priceBounceSq;
  Sequence _addedSq;
  Subscription _notEnoughClick;
};

}  // namespace mf
