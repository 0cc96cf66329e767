/*
 * Runs the lose screen as a chain of steps: Show plays the entrance and schedules the retry
 * button, a click on it starts the hide animations, and the end event of the screen's animation
 * deactivates the object and asks the game manager to restart. The _hiding flag ties the steps
 * together: the click sets it, Show clears it, and while it is set further clicks and skip taps do
 * nothing. Create wires all parts together before the root is activated.
 */
#include "game/ui/UILoseScreen.hpp"

#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/input/Input.hpp"
#include "game/common/ComfortSettings.hpp"
#include "game/flow/GameManager.hpp"
#include "game/localization/LocalizeTextComponent.hpp"
#include "game/flow/Level.hpp"
#include "game/ui/UIMissedGoals.hpp"
#include "game/ui/UIWinScreen.hpp"

namespace mf {

const int UILoseScreen::ShowKeyHash = Animator::StringToHash("Show");
const int UILoseScreen::HideKeyHash = Animator::StringToHash("Hide");

void UILoseScreen::SetAnimator(Animator* animator) {
  _animator = animator;
  if (_awoken) Listen();
}
void UILoseScreen::SetRetryButton(Button* button, Animator* buttonAnimator) {
  _btnRetry = button;
  // A given animator wins; otherwise the button's object and those below it are searched. With
  // neither a button nor an animator the reference is null, and the button then appears and goes
  // without animation.
  _btnRetryAnimator = buttonAnimator ? buttonAnimator
                      : button       ? button->Owner().GetComponentInChildren<Animator>(true)
                                     : nullptr;
  if (_awoken) Listen();
}
void UILoseScreen::SetTextMoves(GameObject* text) { _textMoves = text; }
void UILoseScreen::SetMissedGoals(UIMissedGoals* missed) { _missedGoals = missed; }
Button* UILoseScreen::RetryButton() const { return _btnRetry.Get(); }

void UILoseScreen::Awake() {
  _awoken = true;
  Listen();
}

void UILoseScreen::Listen() {
  // Old subscriptions go first, so a setter called after Awake can run this again without a click
  // being handled twice.
  _listening.Clear();
  if (Button* button = _btnRetry.Get()) _listening += button->OnClick.Subscribe([this] { OnBtnClick(); });
  if (Animator* animator = _animator.Get())
    _listening += animator->EventFired.Subscribe([this](const std::string& method) {
      // The animator may fire other events; only this name leads on to the restart.
      if (method == EndHideMethod) OnEndHideAnim();
    });
}

void UILoseScreen::Show() {
  UIElement::Show();
  _hiding = false;
  if (Animator* animator = _animator.Get()) animator->Play(ShowKeyHash, 0.f);
  // An earlier round leaves the button active, so each show takes it away again until
  // ShowRetryButton runs.
  if (Button* button = _btnRetry.Get()) button->Owner().SetActive(false);
  if (GameObject* text = _textMoves.Get()) text->SetActive(true);
  if (UIMissedGoals* missed = _missedGoals.Get()) missed->ShowFor(Level::Current());
  // Dropping a call left from an earlier show makes the pause count from the latest one: a second
  // Show after 0.2 seconds brings the button 0.65 seconds after the first, not 0.45.
  CancelInvoke("ShowRetryButton");
  Invoke("ShowRetryButton", RetryDelay, [this] { ShowRetryButton(); });
}

void UILoseScreen::ShowRetryButton() {
  if (Button* button = _btnRetry.Get()) button->Owner().SetActive(true);
  if (Animator* animator = _btnRetryAnimator.Get()) animator->Play(ShowKeyHash, 0.f);
}

// The delayed call is pending only between Show and the button's appearance, so taps outside that
// pause have no effect.
void UILoseScreen::Update() {
  // With "tap to skip" on, a tap brings the retry button without the pause.
  if (!ComfortSettings::TapToSkip() || _hiding || !Input::RawPointerDown() || !IsInvoking("ShowRetryButton")) return;
  // Left pending, the delayed call would still run and play the button's entrance a second time.
  CancelInvoke("ShowRetryButton");
  ShowRetryButton();
}

void UILoseScreen::OnBtnClick() {
  if (_hiding) return;
  _hiding = true;
  if (GameManager* manager = GameManager::Instance.Get()) manager->PlayHaptic(HapticPreset::LightImpact);
  // The button jumps straight to its Hide state, while the screen's animator gets a trigger and
  // moves on by its own transitions. Only the screen's end event is listened to, so the button's
  // animation may end at any time.
  if (Animator* animator = _btnRetryAnimator.Get()) animator->Play(HideKeyHash, 0.f);
  if (Animator* animator = _animator.Get()) animator->SetTrigger(HideKeyHash);
}

void UILoseScreen::OnEndHideAnim() {
  // No delayed call may outlive the screen and touch the button after it has closed.
  CancelInvoke("ShowRetryButton");
  Owner().SetActive(false);
  if (GameManager* manager = GameManager::Instance.Get()) manager->Restart();
}

// [SECTION] Default look

UILoseScreen& UILoseScreen::Create(GameObject& parent) {
  World& world = parent.GetWorld();
  // Both anchors are the same point of the parent, so the size is taken as it stands and the
  // position is an offset from that point: the retry button's anchor {0.5, 0} with y 380 puts it
  // above the middle of the bottom edge.
  auto element = [&](GameObject& under, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) -> GameObject& {
    GameObject& go = world.Create(name, &under.GetTransform());
    RectTransform& rect = RectTransform::Of(go);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return go;
  };
  // This only sets the term; the two UpdateText calls at the end of Create fill in the wording.
  auto text = [](GameObject& go, const std::string& term, float size) -> LocalizeTextComponent& {
    auto& label = go.AddComponent<Label>();
    label.SetFontSize(size);
    label.SetFont("Bold");
    auto& localized = go.AddComponent<LocalizeTextComponent>();
    localized.SetUiLabel(&label);
    localized.SetTerm(term);
    return localized;
  };

  GameObject& root = world.Create("UILoseScreen", &parent.GetTransform());
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform::Of(root).Stretch();
  root.AddComponent<CanvasGroup>().SetAlpha(0.f);
  // The backdrop is a child: the screen animation fades the group, and the backdrop keeps
  // its own translucency under it, so the field shows through.
  GameObject& backdrop = world.Create("Backdrop", &root.GetTransform());
  RectTransform::Of(backdrop).Stretch();
  backdrop.AddComponent<Image>().SetColor({0.16f, 0.04f, 0.1f, 0.58f});
  auto& animator = root.AddComponent<Animator>();
  animator.SetController(UIWinScreen::DefaultScreenController());

  // A card under the message and the missed goals, so they read over a busy field.
  GameObject& card = element(root, "Card", {0.5f, 0.5f}, {0.f, 110.f}, {940.f, 600.f});
  auto& cardImage = card.AddComponent<Image>();
  cardImage.SetSprite(Sprite::RoundedRect(60.f));
  cardImage.SetColor({0.14f, 0.05f, 0.1f, 0.8f});
  cardImage.SetRaycastTarget(false);

  GameObject& message = element(root, "OutOfMoves", {0.5f, 0.5f}, {0.f, 250.f}, {900.f, 200.f});
  LocalizeTextComponent& messageText = text(message, "Out Of Moves", 96.f);

  UIMissedGoals& missed = UIMissedGoals::Create(root);

  GameObject& buttonGo = element(root, "Retry", {0.5f, 0.f}, {0.f, 380.f}, {520.f, 150.f});
  auto& image = buttonGo.AddComponent<Image>();
  image.SetSprite(Sprite::RoundedRect(60.f));
  image.SetColor({0.95f, 0.55f, 0.25f, 1.f});
  auto& button = buttonGo.AddComponent<Button>();
  button.SetPressedScale(0.95f);
  auto& buttonAnimator = buttonGo.AddComponent<Animator>();
  buttonAnimator.SetController(UIWinScreen::DefaultButtonController());
  GameObject& label = world.Create("Label", &buttonGo.GetTransform());
  RectTransform::Of(label).Stretch();
  LocalizeTextComponent& buttonText = text(label, "Retry", 64.f);

  auto& screen = root.AddComponent<UILoseScreen>();
  // The screen has not awoken yet, so these setters only store their references and Awake
  // subscribes once.
  screen.SetAnimator(&animator);
  screen.SetRetryButton(&button, &buttonAnimator);
  screen.SetTextMoves(&message);
  screen.SetMissedGoals(&missed);
  root.SetActive(true);  // comes alive with everything set; the UI manager hides it
  messageText.UpdateText();
  buttonText.UpdateText();
  return screen;
}

}  // namespace mf
