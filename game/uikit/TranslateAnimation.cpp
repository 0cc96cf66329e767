/*
 * Plays one slide of a UI rectangle's anchored position. Set-up captures the home position once;
 * each play then kills the previous tween, chooses the end point and tweens there from wherever
 * the rectangle stands.
 */
#include "game/uikit/TranslateAnimation.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

void TranslateAnimation::SetUp() {
  glm::vec2 anchored = RectTransform::Of(Owner()).AnchoredPosition();
  _initPos = {anchored.x, anchored.y, 0.f};
}

void TranslateAnimation::Play() {
  EnsureSetUp();
  _tween.Kill();
  ObjectRef<RectTransform> rect = &RectTransform::Of(Owner());
  if (_from) rect->SetAnchoredPosition(glm::vec2(DisplacedPos()));
  // With home (10, 20) and offset (0, 100), x and y end at (10, 120), or at (10, 20) with `_from`.
  glm::vec3 end = _from ? _initPos : DisplacedPos();
  _tween = Tweens::To([rect] { return rect ? rect->AnchoredPosition3D() : glm::vec3(0.f); },
                      [rect](const glm::vec3& p) {
                        if (rect) rect->SetAnchoredPosition3D(p);
                      },
                      end, _duration);
  Configure(_tween);
}

}  // namespace mf
