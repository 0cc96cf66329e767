#include "game/ui/BoosterButton.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/BoosterData.hpp"
#include "game/flow/PlayerProgressManager.hpp"

namespace mf {

namespace {

int32_t SavedUses(const PlayerProgressManager& progress, BoosterType type) {
  switch (type) {
    case BoosterType::Booster_1: return progress.Booster1Uses();
    case BoosterType::Booster_2: return progress.Booster2Uses();
    case BoosterType::Booster_3: return progress.Booster3Uses();
    default: return 0;
  }
}

}  // namespace

void BoosterButton::SetLocked(bool value, int unlockLevelNumber) {
  _locked = value;
  _unlockLevelNumber = unlockLevelNumber;
}

void BoosterButton::UpdateBooster(const BoosterData* data) {
  _boosterData = data;
  UpdateBoosterUses();
}

void BoosterButton::UpdateBoosterUses() {
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (!progress || _boosterType == mf::BoosterType::None) return;
  UpdateBooster(SavedUses(*progress, _boosterType));
}

void BoosterButton::UpdateBooster(int usesLeft) {
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  _shownUses = usesLeft;
  _shownPrice = usesLeft <= 0 && _boosterData ? _boosterData->PurchasePrice() : 0;
  _affordable = !progress || progress->Coins() >= _shownPrice;
  if (Label* label = _usesText.Get()) label->SetText(std::to_string(_shownPrice > 0 ? _shownPrice : _shownUses));
}

void BoosterButton::OnNotEnoughButtonClick() { ++_priceBounces; }

void BoosterButton::PlayAddedAnimation() {}

BoosterButton& BoosterButton::Create(GameObject& parent, mf::BoosterType type) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create("BoosterButton", &parent.GetTransform());
  RectTransform::Of(root).SetSizeDelta({160.f, 160.f});
  auto& image = root.AddComponent<Image>();
  image.SetSprite(Sprite::Circle());
  image.SetColor({0.f, 0.f, 0.f, 0.35f});
  auto& button = root.AddComponent<Button>();
  GameObject& text = world.Create("Uses", &root.GetTransform());
  RectTransform::Of(text).Stretch();
  auto& label = text.AddComponent<Label>();
  label.SetFontSize(60.f);
  auto& element = root.AddComponent<BoosterButton>();
  element._boosterType = type;
  element._thisButton = &button;
  element._usesText = &label;
  return element;
}

}  // namespace mf
