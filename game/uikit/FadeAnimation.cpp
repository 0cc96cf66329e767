/*
 * Fades a canvas group with one tween at a time. Play makes sure set-up has run, looks for a group
 * again if none is known, applies the optional start opacity and kills a running fade before
 * starting the next.
 */
#include "game/uikit/FadeAnimation.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace mf {

void FadeAnimation::SetCanvasGroup(CanvasGroup* group) { _canvasGroup = group; }
CanvasGroup* FadeAnimation::Group() const { return _canvasGroup.Get(); }

void FadeAnimation::FindGroup() {
  if (!_canvasGroup) _canvasGroup = GetComponent<CanvasGroup>();
}

void FadeAnimation::SetUp() {
  FindGroup();
  if (_setInitial)
    if (CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(_initialAlpha);
}

void FadeAnimation::Play() {
  EnsureSetUp();
  FindGroup();
  CanvasGroup* group = _canvasGroup.Get();
  if (!group) return;  // nothing to animate; the designers always give it a group
  if (_setInitial) group->SetAlpha(_initialAlpha);
  if (_activeTween.IsActive()) _activeTween.Kill();
  // The tween's accessors hold a reference, so a group destroyed during the fade is skipped
  // instead of being written to.
  ObjectRef<CanvasGroup> target = group;
  _activeTween = Tweens::To([target] { return target ? target->Alpha() : 0.f; },
                            [target](float a) {
                              if (target) target->SetAlpha(a);
                            },
                            _targetAlpha, _duration);
  Configure(_activeTween).SetLink(group->Owner());
}

}  // namespace mf
