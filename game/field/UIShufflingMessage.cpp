/*
 * Builds the reshuffle banner in code: a rounded panel with a localized label, one group of
 * animations for showing and one for hiding. The root object stays inactive while its parts are
 * added and wired; activating it last runs Awake, which registers the instance and hides it.
 * Whatever Awake must find in place therefore has to be set before that activation.
 */
#include "game/field/UIShufflingMessage.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/localization/LocalizeTextComponent.hpp"
#include "game/uikit/FadeAnimation.hpp"
#include "game/uikit/ScaleAnimation.hpp"

namespace mf {

UIShufflingMessage& UIShufflingMessage::Build(GameObject& canvasObject) {
  World& world = canvasObject.GetWorld();
  GameObject& root = world.Create("UIShufflingMessage", &canvasObject.GetTransform());
  root.SetActive(false);  // the element comes alive hidden
  RectTransform& rect = RectTransform::Of(root);
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({0.f, 120.f});
  rect.SetSizeDelta({760.f, 190.f});
  auto& banner = root.AddComponent<Image>();
  banner.SetSprite(Sprite::RoundedRect(60.f));
  banner.SetColor({0.13f, 0.11f, 0.22f, 0.88f});
  banner.SetRaycastTarget(false);  // the message never swallows a tap
  root.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);

  GameObject& textObject = world.Create("Text", &root.GetTransform());
  RectTransform::Of(textObject).Stretch();
  auto& label = textObject.AddComponent<Label>();
  label.SetFontSize(92.f);
  label.SetColor({1.f, 0.85f, 0.35f, 1.f});
  label.SetWrap(false);
  label.SetOutline({true, {0.08f, 0.05f, 0.15f, 1.f}, 5.f});
  label.SetText(Term);
  textObject.AddComponent<LocalizeTextComponent>().SetTerm(Term);

  auto& message = root.AddComponent<UIShufflingMessage>();
  auto& fadeIn = root.AddComponent<FadeAnimation>();
  fadeIn.SetSetInitial(true);
  fadeIn.SetDuration(0.2f);
  auto& pop = root.AddComponent<ScaleAnimation>();
  pop.SetFrom(true);
  pop.SetTargetScaleMultiplier(0.6f);
  pop.SetDuration(0.35f);
  // OutBack overshoots its end value before settling, which gives the pop its bounce. The fade
  // beside it ends sooner, after 0.2 s against 0.35 s.
  pop.SetEase(Ease::OutBack);
  auto& fadeOut = root.AddComponent<FadeAnimation>();
  fadeOut.SetTargetAlpha(0.f);
  fadeOut.SetDuration(message.HideDuration());
  message.SetInAnimations({&fadeIn, &pop});
  message.SetOutAnimations({&fadeOut});
  // The delay equals the length of the fade-out, 0.3 s by default. Both are read once here, so a
  // later SetHideDuration changes neither.
  message.SetHideDelay(message.HideDuration());
  root.SetActive(true);  // Awake: takes the instance slot and hides at once
  return message;
}

}  // namespace mf
