#include "game/uikit/TweenAnimatedUIElement.hpp"

#include "engine/core/GameObject.hpp"

namespace mf {

void TweenAnimatedUIElement::Show() {
  if (_isShown) return;  // no replay and no hook, even while the in-animations still run
  _hideRoutine.Kill();
  UIElement::Show();
  _isShown = true;
  StopActiveTweens();
  PlayAll(_inAnimations);
  OnShow();
}

void TweenAnimatedUIElement::Hide() {
  _isShown = false;
  StopActiveTweens();
  PlayAll(_outAnimations);
  if (_hideDelay <= 0.f) {
    UIElement::Hide();
  } else if (Owner().ActiveInHierarchy() && !_hideRoutine.IsActive()) {
    // A hide of an element that is not in the scene schedules nothing and leaves its own
    // active flag as it is. A deactivation already pending keeps its time, and there is
    // only ever one, so the Show that cancels it cancels every pending hide.
    ObjectRef<TweenAnimatedUIElement> self = this;
    _hideRoutine = Sequence::Create();
    _hideRoutine.AppendInterval(_hideDelay).SetRealTime(true).SetLink(Owner()).OnComplete([self] {
      if (TweenAnimatedUIElement* element = self.Get()) element->UIElement::Hide();
    });
  }
  OnHide();
}

void TweenAnimatedUIElement::InstantHide() {
  _isShown = false;
  UIElement::Hide();
  OnHide();
}

void TweenAnimatedUIElement::StopActiveTweens() {
  for (Tween& tween : _activeTweens)
    if (tween.IsActive()) tween.Kill();
  _activeTweens.clear();
}

void TweenAnimatedUIElement::PlayAll(const std::vector<ObjectRef<TweenAnimationBase>>& animations) {
  for (auto& ref : animations) {
    TweenAnimationBase* animation = ref.Get();
    if (!animation) continue;
    animation->Play();
    _activeTweens.push_back(animation->ActiveAnimation());
  }
}

}  // namespace mf
