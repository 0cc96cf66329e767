/*
 * Builds a round button whose click asks the game manager to restart the level. SetButton stores
 * the button, and Listen turns it into one held subscription, either when the element awakes or at
 * once if it is already awake. Create assembles the object while inactive, so that the button and
 * the animation are in place when it awakes.
 */
#include "game/ui/RestartButton.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/presentation/PlayScreenLayout.hpp"
#include "game/uikit/ScaleAnimation.hpp"

namespace mf {

void RestartButton::SetButton(Button* button) {
  _button = button;
  // Before Awake the button is only stored, and Awake subscribes to it.
  if (_awoken) Listen();
}

void RestartButton::Awake() {
  _awoken = true;
  Listen();
}

void RestartButton::Listen() {
  // Dropping the old subscription first keeps a replaced button from restarting the level, and a
  // null button leaves nothing subscribed.
  _click.Reset();
  if (Button* button = _button.Get()) _click = button->OnClick.Subscribe([this] { RestartLevel(); });
}

void RestartButton::RestartLevel() {
  // Without a game manager the click does nothing.
  if (GameManager* manager = GameManager::Instance.Get()) manager->Restart();
}

RestartButton& RestartButton::Create(GameObject& parent) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create("RestartButton", &parent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform& rect = RectTransform::Of(root);
  rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
  // At the left end of the booster band.
  rect.SetAnchoredPosition({PlayScreenLayout::BandEndButtonInset, PlayScreenLayout::BoosterPanelCenterY});
  rect.SetSizeDelta({140.f, 140.f});
  auto& image = root.AddComponent<Image>();
  image.SetSprite(Sprite::Circle());
  image.SetColor({0.f, 0.f, 0.f, 0.35f});
  auto& button = root.AddComponent<Button>();
  button.SetPressedScale(0.92f);
  GameObject& glyph = world.Create("Glyph", &root.GetTransform());
  RectTransform::Of(glyph).Stretch();
  auto& label = glyph.AddComponent<Label>();
  label.SetText("\u21BB");
  label.SetFont("Body");  // the arrow glyph is in DejaVu, not in the display face
  label.SetFontSize(84.f);

  auto& pop = root.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  auto& element = root.AddComponent<RestartButton>();
  element.SetButton(&button);
  element.AddInAnimation(&pop);
  element.SetHideDelay(0.f);
  root.SetActive(true);  // comes alive with everything set; the UI manager hides it
  return element;
}

}  // namespace mf
