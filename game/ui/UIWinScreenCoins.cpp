/*
 * Shows the reward amount and signals when its pop-in has finished. Show stores the callback and
 * plays the show state; the event at that clip's end comes back through the animator subscription
 * to OnShowComplete, which runs the callback. The default controller and the listener share the
 * event name, and without a matching event the callback would never run.
 */
#include "game/ui/UIWinScreenCoins.hpp"

#include <glm/geometric.hpp>
#include <utility>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/LocalizationFormat.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"

namespace mf {

const int UIWinScreenCoins::CoinShowHash = Animator::StringToHash("CoinShow");
const int UIWinScreenCoins::CoinHideHash = Animator::StringToHash("CoinHide");

void UIWinScreenCoins::SetAnimator(Animator* animator) {
  _animator = animator;
  // An animator swapped in after Awake needs a fresh subscription; one set earlier is picked up by
  // Awake.
  if (_awoken) ListenToAnimator();
}
void UIWinScreenCoins::SetText(Label* label) { _text = label; }
Label* UIWinScreenCoins::Text() const { return _text.Get(); }

void UIWinScreenCoins::Awake() {
  _awoken = true;
  _rectTransform = GetComponent<RectTransform>();
  // Remembered once as the place Show returns to, so the position must be set before this
  // component awakes. Objects without a rectangle use their local position.
  _initPosition = _rectTransform ? _rectTransform->AnchoredPosition3D() : GetTransform().LocalPosition();
  ListenToAnimator();
}

void UIWinScreenCoins::ListenToAnimator() {
  _animatorEvents.Reset();
  if (Animator* animator = _animator.Get())
    _animatorEvents = animator->EventFired.Subscribe([this](const std::string& method) {
      if (method == ShowCompleteMethod) OnShowComplete();
    });
}

// Calling it again before the animation ends replaces the earlier callback, which then never runs.
// Without an animator the text is still set, but nothing triggers the callback.
void UIWinScreenCoins::Show(std::function<void()> onComplete) {
  const GameManager* manager = GameManager::Instance.Get();
  _currentAmount = manager ? manager->CoinsAddByLevel() : 0;
  const float amount[] = {static_cast<float>(_currentAmount)};
  // With the default format a reward of 25 reads +25; with no game manager the amount is 0.
  if (Label* label = Text()) label->SetText(LocalizationFormat::Format(_textFormat, amount));
  _onShowCompleteAction = std::move(onComplete);
  if (Animator* animator = _animator.Get()) animator->Play(CoinShowHash, 0.f);
  // Undoes any shift since Awake. A remembered position of practically zero is not restored.
  if (glm::length(_initPosition) > 0.00001f) {
    if (RectTransform* rect = _rectTransform.Get())
      rect->SetAnchoredPosition3D(_initPosition);
    else
      GetTransform().SetLocalPosition(_initPosition);
  }
}

void UIWinScreenCoins::Hide() {
  if (Animator* animator = _animator.Get()) animator->Play(CoinHideHash, 0.f);
}

void UIWinScreenCoins::OnShowComplete() {
  // The member is emptied before the call, so a repeated event finds nothing to run, and the
  // action may itself call Show without its new callback being wiped.
  if (auto action = std::exchange(_onShowCompleteAction, {})) action();
}

// [SECTION] Default look

std::shared_ptr<const AnimatorController> UIWinScreenCoins::DefaultController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    auto show = std::make_shared<AnimationClip>("CoinShow", 0.45f);
    show->AddTrack("", TrackProperty::LocalScale, {{0.f, {0, 0, 1}}, {0.3f, {1.15f, 1.15f, 1}}, {0.45f, {1, 1, 1}}});
    // Sits on the last key, so the callback waits until the overshoot to 1.15 has settled back to
    // 1.
    show->AddEvent(0.45f, ShowCompleteMethod);
    auto hide = std::make_shared<AnimationClip>("CoinHide", 0.25f);
    hide->AddTrack("", TrackProperty::LocalScale, {{0.f, {1, 1, 1}}, {0.25f, {0, 0, 1}}});
    c->AddClip(show);
    c->AddClip(hide);
    c->AddState("Idle");
    c->AddState("CoinShow", "CoinShow");
    c->AddState("CoinHide", "CoinHide");
    return c;
  }();
  return controller;
}

UIWinScreenCoins& UIWinScreenCoins::Create(GameObject& parent) {
  World& world = parent.GetWorld();
  GameObject& root = world.Create("WinScreenCoins", &parent.GetTransform());
  // Keeps Awake from running until the animator and label are assigned.
  root.SetActive(false);  // everything is set before it comes alive
  RectTransform& rect = RectTransform::Of(root);
  rect.SetSizeDelta({420.f, 140.f});
  auto& label = root.AddComponent<Label>();
  label.SetFontSize(110.f);
  label.SetFont("Bold");
  label.SetColor({0.98f, 0.86f, 0.35f, 1.f});
  label.SetOutline({true, {0.35f, 0.2f, 0.05f, 1.f}, 5.f});
  auto& animator = root.AddComponent<Animator>();
  animator.SetController(DefaultController());
  auto& coins = root.AddComponent<UIWinScreenCoins>();
  coins.SetAnimator(&animator);
  coins.SetText(&label);
  root.SetActive(true);
  return coins;
}

}  // namespace mf
