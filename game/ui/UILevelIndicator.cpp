/*
 * Shows the player's level number above the lower edge of its parent. The number is read from the
 * progress manager on each show and passed to a localized text, and the inherited animated show
 * follows. The factory builds label, localizer and animation on one inactive object and activates
 * it once they are wired.
 */
#include "game/ui/UILevelIndicator.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/localization/LocalizeWithFormatting.hpp"
#include "game/uikit/ScaleAnimation.hpp"

namespace mf {

void UILevelIndicator::SetText(LocalizeWithFormatting* text) { _text = text; }
LocalizeWithFormatting* UILevelIndicator::Text() const { return _text.Get(); }

// Index 0 reads as 1, and a negative index is raised to 0 first, so it also reads as 1. Without a
// text or progress manager the number stays as it was, but the element is still shown.
void UILevelIndicator::Show() {
  const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (LocalizeWithFormatting* text = Text(); text && progress)
    text->UpdateValue({static_cast<float>(std::max<int64_t>(progress->LevelIndex(), 0) + 1)});
  TweenAnimatedUIElement::Show();
}

UILevelIndicator& UILevelIndicator::Create(GameObject& parent) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create("UILevelIndicator", &parent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform& rect = RectTransform::Of(root);
  // Anchored to the middle of the bottom edge, so the offset of 600 is measured upwards from
  // there.
  rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  rect.SetAnchoredPosition({0.f, 600.f});
  rect.SetSizeDelta({700.f, 120.f});
  auto& label = root.AddComponent<Label>();
  label.SetFontSize(80.f);
  label.SetFont("Bold");
  label.SetOutline({true, {0.05f, 0.2f, 0.22f, 1.f}, 4.f});
  auto& text = root.AddComponent<LocalizeWithFormatting>();
  text.SetUiLabel(&label);
  text.SetTerm("Level");
  auto& pop = root.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  auto& indicator = root.AddComponent<UILevelIndicator>();
  indicator.SetText(&text);
  indicator.AddInAnimation(&pop);
  indicator.SetHideDelay(0.f);
  root.SetActive(true);  // comes alive with everything set; the UI manager hides it
  return indicator;
}

}  // namespace mf
