#pragma once
#include <memory>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Tweens.hpp"

namespace mf {

// The curve-driven transform tweens the field's presentation uses. Each is a tween of a
// progress p from 0 to 1 with the default easing, linked to the transform's object.
class FieldTweens {
public:
  // Local scale = (curve(p), curve(p), curve(p)).
  static Tween ScaleNoise(Transform& t, const AnimationCurve& curve, float duration) {
    auto shape = std::make_shared<AnimationCurve>(curve);
    Transform* target = &t;
    return Tweens::Float(0.f, 1.f, duration, [target, shape](float p) {
             const float s = shape->Evaluate(p);
             target->SetLocalScale({s, s, s});
           })
        .SetLink(t.Owner());
  }

  // Local position from `from` towards `to` raised by curve(p): a curve that rises and falls
  // back to 0 makes an arc that lands exactly on `to`.
  static Tween VerticalLocalNoise(Transform& t, glm::vec3 from, glm::vec3 to, const AnimationCurve& curve,
                                  float duration) {
    auto shape = std::make_shared<AnimationCurve>(curve);
    Transform* target = &t;
    return Tweens::Float(0.f, 1.f, duration, [target, shape, from, to](float p) {
             const glm::vec3 raised = to + glm::vec3(0.f, shape->Evaluate(p), 0.f);
             target->SetLocalPosition(from + (raised - from) * glm::clamp(p, 0.f, 1.f));
           })
        .SetLink(t.Owner());
  }
};

}  // namespace mf
