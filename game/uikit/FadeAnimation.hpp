#pragma once
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/TweenAnimationBase.hpp"

namespace mf {

class CanvasGroup;

// Fades a group opacity to `_targetAlpha`, optionally jumping to `_initialAlpha` first.
class FadeAnimation : public TweenAnimationBase {
public:
  Tween ActiveAnimation() const override { return _activeTween; }
  void Play() override;

  void SetTargetAlpha(float alpha) { _targetAlpha = alpha; }
  void SetSetInitial(bool setInitial) { _setInitial = setInitial; }
  void SetInitialAlpha(float alpha) { _initialAlpha = alpha; }
  // When never set, the group opacity on the animation's own object is used.
  void SetCanvasGroup(CanvasGroup* group);
  CanvasGroup* Group() const;

protected:
  void SetUp() override;

private:
  void FindGroup();

  float _targetAlpha = 1.f;
  bool _setInitial = false;
  float _initialAlpha = 0.f;
  ObjectRef<CanvasGroup> _canvasGroup;
  Tween _activeTween;
};

}  // namespace mf
