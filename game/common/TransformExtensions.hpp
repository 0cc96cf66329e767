#pragma once
#include <glm/vec3.hpp>

#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Tween.hpp"

namespace mf {

class Transform;

// Tweens that drive a transform from a designer-drawn curve. Each is one tween of a
// progress p from 0 to 1 over `duration` with the tween library's default easing, linked
// to the transform's object (it ends when the object is destroyed). The curve is copied.
class TransformExtensions {
public:
  // World position = start (read now) blended towards `to` by curve(p) clamped to 0..1.
  static Tween PositionTo(Transform& transform, const glm::vec3& to, const AnimationCurve& curve, float duration);
  // The same from `from`.
  static Tween PositionTo(Transform& transform, const glm::vec3& from, const glm::vec3& to, const AnimationCurve& curve,
                          float duration);
  // Local position = `from` blended towards `to` + (0, curve(p), 0) by p: a curve that
  // rises and falls back to 0 makes an arc that lands exactly on `to`.
  static Tween VerticalLocalNoise(Transform& transform, const glm::vec3& from, const glm::vec3& to,
                                  const AnimationCurve& curve, float duration);
  // Local scale = (curve(p), curve(p), curve(p)); `from` has no influence.
  static Tween ScaleNoise(Transform& transform, const glm::vec3& from, const AnimationCurve& curve, float duration);
};

}  // namespace mf
