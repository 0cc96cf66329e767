#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/content/BoosterType.hpp"

namespace mf {

class BoosterData;
class Button;
class Label;

// One booster's button in the panel: the uses left, or the price when none are left; a
// locked cover until the booster's level; the price bounce when it cannot be afforded.
class BoosterButton : public Component {
public:
  static BoosterButton& Create(GameObject& parent, mf::BoosterType type);

  mf::BoosterType BoosterType() const { return _boosterType; }
  void SetBoosterType(mf::BoosterType type) { _boosterType = type; }
  void SetLocked(bool value, int unlockLevelNumber);
  bool Locked() const { return _locked; }
  int UnlockLevelNumber() const { return _unlockLevelNumber; }
  // Stores the data, then refreshes the uses.
  void UpdateBooster(const BoosterData* data);
  const BoosterData* Data() const { return _boosterData; }
  // Reads the saved uses and coins and shows them.
  void UpdateBoosterUses();
  void OnNotEnoughButtonClick();
  void PlayAddedAnimation();
  Button* MainButton() const { return _thisButton.Get(); }

  // What the button shows now.
  int ShownUses() const { return _shownUses; }
  int ShownPrice() const { return _shownPrice; }
  bool Affordable() const { return _affordable; }
  int PriceBounces() const { return _priceBounces; }

private:
  void UpdateBooster(int usesLeft);

  mf::BoosterType _boosterType = mf::BoosterType::None;
  const BoosterData* _boosterData = nullptr;
  ObjectRef<Button> _thisButton;
  ObjectRef<Label> _usesText;
  bool _locked = false;
  int _unlockLevelNumber = 0;
  int _shownUses = 0;
  int _shownPrice = 0;
  bool _affordable = true;
  int _priceBounces = 0;
};

}  // namespace mf
