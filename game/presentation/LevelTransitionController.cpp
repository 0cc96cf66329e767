/*
 * Covers the screen with a fading curtain, reports when it is fully closed and opens it again on
 * request. ShowScreen keeps a callback and plays "Show"; the event at that clip's end is meant for
 * the captor, whose own event leads to OnShowWithoutLogoComplete, which runs the callback and then
 * raises ShownEvent. HideScreen only sets a trigger, and the state machine from DefaultController
 * decides when the fade-out begins.
 */
#include "game/presentation/LevelTransitionController.hpp"

#include <utility>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/presentation/LevelTransitionEventCaptor.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

// Both names must match the trigger and state in the animator's controller; the trigger "hide" and
// the state "Hide" differ in case.
const int LevelTransitionController::HideParamKeyHash = Animator::StringToHash("hide");
const int LevelTransitionController::ShowAnimationKeyHash = Animator::StringToHash("Show");

void LevelTransitionController::SetScreenAnimator(Animator* animator) { _screenAnimator = animator; }
void LevelTransitionController::SetCurtainGroup(CanvasGroup* group) { _curtainGroup = group; }

void LevelTransitionController::SetEventCaptor(LevelTransitionEventCaptor* captor) {
  _eventCaptor = captor;
  // Before Awake the captor is only stored, and Awake subscribes to it; a later change takes
  // effect at once.
  if (_awoken) Subscribe();
}

void LevelTransitionController::Awake() {
  Instance = this;
  _awoken = true;
  Subscribe();
}

void LevelTransitionController::Subscribe() {
  // Dropped first so that a replaced captor can no longer call in, even when the new one is null.
  _captorSubscription.Reset();
  if (LevelTransitionEventCaptor* captor = _eventCaptor.Get())
    _captorSubscription = captor->ShowWithoutLogoCompleteEvent.Subscribe([this] { OnShowWithoutLogoComplete(); });
}

void LevelTransitionController::Start() {
  // Without an earlier ShowScreen no callback is waiting, so this first closing ends in ShownEvent
  // alone.
  if (Animator* animator = _screenAnimator.Get()) animator->Play(ShowAnimationKeyHash, 0.f);
}

void LevelTransitionController::LateUpdate() {
  if (CanvasGroup* group = _curtainGroup.Get()) group->SetBlocksRaycasts(group->Alpha() > 0.f);
}

void LevelTransitionController::ShowScreen(std::function<void()> onComplete) {
  if (UIManager* ui = UIManager::Instance.Get()) ui->ChangeState(UIState::LoadingScreen);
  // Stored before the animation starts, so it is in place when the covered point is reached.
  _onShowWithoutLogoCompleteAction = std::move(onComplete);
  if (Animator* animator = _screenAnimator.Get()) {
    // A trigger left from an earlier HideScreen would open the curtain as soon as it had closed.
    animator->ResetTrigger(HideParamKeyHash);
    animator->Play(ShowAnimationKeyHash, 0.f);
  }
}

void LevelTransitionController::HideScreen() {
  // Set while "Show" is still playing, the trigger waits for that clip to end.
  if (Animator* animator = _screenAnimator.Get()) animator->SetTrigger(HideParamKeyHash);
}

void LevelTransitionController::OnShowWithoutLogoComplete() {
  // Taken out before the call, so a ShowScreen made inside the callback keeps its own.
  if (auto action = std::exchange(_onShowWithoutLogoCompleteAction, {})) action();
  ShownEvent.Raise();
}

// [SECTION] Default look

std::shared_ptr<const AnimatorController> LevelTransitionController::DefaultController() {
  // Built on the first call and shared by every curtain that uses the default look.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    constexpr float fade = 0.35f;
    auto c = std::make_shared<AnimatorController>();
    auto show = std::make_shared<AnimationClip>("CurtainShow", fade);
    show->AddOpacityTrack("", {{0.f, 0.f}, {fade, 1.f}});
    // Placed at 0.35, the same time the opacity reaches 1, so the callback runs behind a fully
    // opaque curtain.
    show->AddEvent(fade, std::string(LevelTransitionEventCaptor::ShowCompleteMethod));
    auto hide = std::make_shared<AnimationClip>("CurtainHide", fade);
    hide->AddOpacityTrack("", {{0.f, 1.f}, {fade, 0.f}});
    c->AddClip(show);
    c->AddClip(hide);
    c->AddState("Show", "CurtainShow");
    c->AddState("Hide", "CurtainHide");
    c->AddState("Open");
    // The curtain always closes completely before it opens again.
    c->AddTransition("Show", "Hide", "hide", 1.f);
    c->AddTransition("Hide", "Open", "", 1.f);
    return c;
  }();
  return controller;
}

LevelTransitionController& LevelTransitionController::Create(World& world, Transform* parent) {
  LevelTransitionController* controller = nullptr;
  // The parts are wired inside the builder because Awake subscribes to the captor and Start plays
  // the animator; the pointer carries the controller out for the return.
  world.Instantiate(
      [&](GameObject& root) {
        auto& canvas = root.AddComponent<Canvas>();
        canvas.SetSortOrder(1000);  // above every screen of the game
        GameObject& curtain = world.Create("Curtain", &root.GetTransform());
        RectTransform::Of(curtain).Stretch();
        auto& group = curtain.AddComponent<CanvasGroup>();
        group.SetAlpha(0.f);
        curtain.AddComponent<Image>().SetColor({0.09f, 0.25f, 0.27f, 1.f});
        auto& animator = curtain.AddComponent<Animator>();
        animator.SetController(DefaultController());
        auto& captor = curtain.AddComponent<LevelTransitionEventCaptor>();
        controller = &root.AddComponent<LevelTransitionController>();
        controller->SetScreenAnimator(&animator);
        controller->SetEventCaptor(&captor);
        controller->SetCurtainGroup(&group);
      },
      parent, glm::vec3(0.f), "LevelTransition");
  return *controller;
}

}  // namespace mf
