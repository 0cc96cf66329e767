#include "game/ui/UIGoalInWorldIcon.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/TemplatesCollection.hpp"
#include "game/ui/UISpriteResolver.hpp"

namespace mf {

void UIGoalInWorldIcon::SetImage(Image* image) { _image = image; }

Image* UIGoalInWorldIcon::GetImage() const {
  if (Image* image = _image.Get()) return image;
  return GetComponent<Image>();
}

void UIGoalInWorldIcon::Initialize(const LevelGoal& goal) {
  Image* image = GetImage();
  if (!image) return;
  image->SetColor(glm::vec4(1.f));
  const SettingsFacade* settings = SettingsFacade::Instance();
  const TemplatesCollection* templates = settings ? &settings->TemplatesCollection() : nullptr;
  switch (goal.Type) {
    case GoalType::Evolution:
      if (goal.EvolutionTarget) {
        image->SetSprite(UISpriteResolver::Resolve(goal.EvolutionTarget->GoalSprite()));
        image->SetColor(goal.EvolutionTarget->GoalSpriteColor());
      }
      break;
    case GoalType::UniqueCoinDestruction:
      if (goal.UniqueCoinTarget) image->SetSprite(UISpriteResolver::Resolve(goal.UniqueCoinTarget->GoalSprite()));
      break;
    case GoalType::IceDestruction:
      if (templates) image->SetSprite(UISpriteResolver::Resolve(templates->IceGoalSprite()));
      break;
    case GoalType::LockDestruction:
      if (templates) image->SetSprite(UISpriteResolver::Resolve(templates->LockedGoalSprite()));
      break;
    case GoalType::BarrelDestruction:
      if (templates) image->SetSprite(UISpriteResolver::Resolve(templates->BarrelGoalSprite()));
      break;
  }
}

}  // namespace mf
