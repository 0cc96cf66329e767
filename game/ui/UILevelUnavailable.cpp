/*
 * Shows a centred message only when a game manager exists and reports no level to play; otherwise
 * a request to show it hides it. Create builds the panel and its localized label under an inactive
 * root, hands the text to the component and then activates the root.
 */
#include "game/ui/UILevelUnavailable.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/localization/LocalizeTextComponent.hpp"

namespace mf {

void UILevelUnavailable::SetText(LocalizeTextComponent* text) { _text = text; }
LocalizeTextComponent* UILevelUnavailable::Text() const { return _text.Get(); }

void UILevelUnavailable::Show() {
  const GameManager* manager = GameManager::Instance.Get();
  if (!manager || manager->HasLevelToPlay()) {
    // This clears a message left from an earlier show once a level can be played. Without a
    // manager nothing is known about levels, so the message stays hidden then too.
    UIElement::Hide();
    return;
  }
  UIElement::Show();
  // Create only sets the term, so the wording is filled in here on each show.
  if (LocalizeTextComponent* text = Text()) text->UpdateText();
}

UILevelUnavailable& UILevelUnavailable::Create(GameObject& parent) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create("UILevelUnavailable", &parent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform& rect = RectTransform::Of(root);
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetSizeDelta({900.f, 360.f});
  auto& back = root.AddComponent<Image>();
  back.SetSprite(Sprite::RoundedRect(48.f));
  back.SetColor({0.f, 0.f, 0.f, 0.55f});
  GameObject& textGo = world.Create("Text", &root.GetTransform());
  RectTransform::Of(textGo).Stretch({40.f, 40.f, 30.f, 30.f});
  auto& label = textGo.AddComponent<Label>();
  label.SetFontSize(56.f);
  label.SetWrap(true);
  auto& text = textGo.AddComponent<LocalizeTextComponent>();
  text.SetUiLabel(&label);
  text.SetTerm("No Levels");
  auto& message = root.AddComponent<UILevelUnavailable>();
  message.SetText(&text);
  root.SetActive(true);  // comes alive with everything set; the UI manager hides it
  return message;
}

}  // namespace mf
