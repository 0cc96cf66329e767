/*
 * Tweens the object's scale, stopping the previous tween first; with the default target, `_from`
 * jumps to 0.9 and returns to the set-up scale.
 */
#include "game/uikit/ScaleAnimation.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"

namespace mf {

void ScaleAnimation::SetUp() { _initScale = GetTransform().LocalScale(); }

void ScaleAnimation::Play() {
  EnsureSetUp();
  _tween.Kill();
  Transform& t = GetTransform();
  if (_from) {
    t.SetLocalScale(MultipliedScale());
    _tween = Tweens::Scale(t, _initScale, _duration);
  } else {
    _tween = Tweens::Scale(t, MultipliedScale(), _duration);
  }
  Configure(_tween);
}

}  // namespace mf
