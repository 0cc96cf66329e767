/*
 * Drives a transform's position or scale from a curve. Each function hands Progress a callback
 * that turns the progress into a value and writes it to the transform, with end points and curve
 * captured by value so the caller's own may go away.
 */
#include "game/common/TransformExtensions.hpp"

#include <glm/common.hpp>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"

namespace mf {

namespace {
// The tween writes through a raw pointer; its link to the object ends it before the
// transform goes away.
Tween Progress(Transform& transform, float duration, std::function<void(float)> write) {
  return Tweens::Float(0.f, 1.f, duration, std::move(write)).SetLink(transform.Owner());
}
}  // namespace

Tween TransformExtensions::PositionTo(Transform& transform, const glm::vec3& to, const AnimationCurve& curve,
                                      float duration) {
  // The start is read once, at this call; later moves of the transform do not change it.
  return PositionTo(transform, transform.Position(), to, curve, duration);
}

Tween TransformExtensions::PositionTo(Transform& transform, const glm::vec3& from, const glm::vec3& to,
                                      const AnimationCurve& curve, float duration) {
  Transform* target = &transform;
  return Progress(transform, duration, [target, from, to, curve](float p) {
    // A curve value of 1.2 is held at 1, so the object never overshoots the target.
    float blend = glm::clamp(curve.Evaluate(p), 0.f, 1.f);
    target->SetPosition(glm::mix(from, to, blend));
  });
}

Tween TransformExtensions::VerticalLocalNoise(Transform& transform, const glm::vec3& from, const glm::vec3& to,
                                              const AnimationCurve& curve, float duration) {
  Transform* target = &transform;
  return Progress(transform, duration, [target, from, to, curve](float p) {
    // The lift is weighted by p too: halfway, a curve value of 1 raises the object by only 0.5.
    glm::vec3 raised = to + glm::vec3(0.f, curve.Evaluate(p), 0.f);
    target->SetLocalPosition(glm::mix(from, raised, glm::clamp(p, 0.f, 1.f)));
  });
}

Tween TransformExtensions::ScaleNoise(Transform& transform, const glm::vec3& /*from*/, const AnimationCurve& curve,
                                      float duration) {
  Transform* target = &transform;
  return Progress(transform, duration, [target, curve](float p) {
    // Not clamped, so a curve may swell past full size before settling.
    float s = curve.Evaluate(p);
    target->SetLocalScale(glm::vec3(s));
  });
}

}  // namespace mf
