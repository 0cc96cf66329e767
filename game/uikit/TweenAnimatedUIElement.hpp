#pragma once
#include <vector>

#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "game/uikit/TweenAnimationBase.hpp"
#include "game/uikit/UIElement.hpp"

namespace mf {

// A screen element that shows itself by playing its in-animations and hides itself by
// playing its out-animations, deactivating only after `_hideDelay` so the out-animations
// can be seen. It never completes or rewinds its tweens, it only stops them.
class TweenAnimatedUIElement : public UIElement {
public:
  void Show() override;
  void Hide() override;
  // Hidden and inactive at once; running tweens and a pending deactivation are left alone.
  void InstantHide();
  bool IsShown() const { return _isShown; }

  // [SECTION] Design-time values. Empty or destroyed slots in the lists are skipped.
  void SetHideDelay(float seconds) { _hideDelay = seconds; }
  float HideDelay() const { return _hideDelay; }
  void SetInAnimations(std::vector<ObjectRef<TweenAnimationBase>> animations) { _inAnimations = std::move(animations); }
  void SetOutAnimations(std::vector<ObjectRef<TweenAnimationBase>> animations) {
    _outAnimations = std::move(animations);
  }
  void AddInAnimation(TweenAnimationBase* animation) { _inAnimations.emplace_back(animation); }
  void AddOutAnimation(TweenAnimationBase* animation) { _outAnimations.emplace_back(animation); }

  // True while a delayed deactivation is pending.
  bool IsHiding() const { return _hideRoutine.IsActive(); }

private:
  void StopActiveTweens();
  void PlayAll(const std::vector<ObjectRef<TweenAnimationBase>>& animations);

  float _hideDelay = 0.3f;
  std::vector<ObjectRef<TweenAnimationBase>> _inAnimations;
  std::vector<ObjectRef<TweenAnimationBase>> _outAnimations;
  bool _isShown = false;
  std::vector<Tween> _activeTweens;
  Sequence _hideRoutine;  // an interval whose completion deactivates the element
};

}  // namespace mf
