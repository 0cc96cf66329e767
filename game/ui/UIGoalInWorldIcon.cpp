/*
 * Makes the goal picture that travels across the screen and removes itself at the end. A launch
 * finds the canvas, settles on a registered template, instantiates it, dresses it for the goal and
 * hands its movement to a tween. From then on the tween's callbacks drive the icon, through
 * references that are checked on each use. Dressing is separate from flying, so an icon created
 * elsewhere can be dressed the same way.
 */
#include "game/ui/UIGoalInWorldIcon.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/TemplatesCollection.hpp"
#include "game/ui/UISpriteResolver.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

void UIGoalInWorldIcon::SetImage(Image* image) { _image = image; }

// The fallback is looked up on each call and not stored, so an image set later takes over at once.
Image* UIGoalInWorldIcon::GetImage() const {
  if (Image* image = _image.Get()) return image;
  return GetComponent<Image>();
}

void UIGoalInWorldIcon::Initialize(const LevelGoal& goal) {
  Image* image = GetImage();
  if (!image) return;
  // Resets the tint before the switch, since only evolution goals set another one. A goal without
  // its target or templates keeps the sprite already on the image.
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

// Stores only a builder under the name; its body runs for the root object it is handed and wires
// the image to the icon component.
void UIGoalInWorldIcon::RegisterTemplate() {
  Templates::Register(TemplateName, [](GameObject& root) {
    RectTransform::Of(root).SetSizeDelta({96.f, 96.f});
    auto& image = root.AddComponent<Image>();
    image.SetSprite(Sprite::Circle());
    image.SetRaycastTarget(false);  // a flying icon must never swallow a tap
    root.AddComponent<UIGoalInWorldIcon>().SetImage(&image);
  });
}

GameObject* UIGoalInWorldIcon::Launch(const LevelGoal& goal, glm::vec2 fromScreen, glm::vec2 toScreen, float duration,
                                      Ease ease) {
  UIManager* ui = UIManager::Instance.Get();
  Canvas* canvas = ui ? ui->CommonNeedsCanvas() : nullptr;
  if (!canvas) return nullptr;
  const SettingsFacade* settings = SettingsFacade::Instance();
  std::string name = settings ? settings->TemplatesCollection().UIGoalInWorldIcon() : std::string(TemplateName);
  // A name from content that has no template falls back to the default one, which is registered
  // here if needed, so a launch does not depend on an earlier registration.
  if (!Templates::Has(name)) {
    if (!Templates::Has(TemplateName)) RegisterTemplate();
    name = TemplateName;
  }
  World& world = canvas->GetWorld();
  GameObject* go = world.Instantiate(name, &canvas->GetTransform(), glm::vec3(0.f));
  if (!go) return nullptr;
  UIGoalInWorldIcon* icon = go->GetComponent<UIGoalInWorldIcon>();
  // A template without this component still flies; it just keeps its own look.
  if (icon) icon->Initialize(goal);
  ObjectRef<RectTransform> rect = &RectTransform::Of(*go);
  rect->SetScreenPosition(fromScreen);
  ObjectRef<GameObject> self = go;
  // Only t.x is used, as the share of the path: from (100, 200) to (300, 600), a value of 0.25
  // puts the icon at (150, 300). An ease that goes beyond 1 carries it past the target for a
  // moment.
  Tweens::Value(glm::vec2(0.f), glm::vec2(1.f), duration,
                [rect, fromScreen, toScreen](const glm::vec2& t) {
                  if (rect) rect->SetScreenPosition(fromScreen + (toScreen - fromScreen) * t.x);
                })
      .SetEase(ease)
      .SetLink(*go)
      .OnComplete([self] {
        // Looked up again because the icon may already have been destroyed by other code.
        if (GameObject* o = self.Get()) o->GetWorld().Destroy(o);
      });
  // The caller does not own the icon, which is destroyed when the flight completes; keep it in an
  // ObjectRef rather than as a raw pointer.
  return go;
}

}  // namespace mf
