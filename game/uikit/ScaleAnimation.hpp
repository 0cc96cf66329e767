#pragma once
#include <glm/glm.hpp>

#include "game/uikit/TweenAnimationBase.hpp"

namespace mf {

// Scales its own object: to `_targetScale` x `_targetScaleMultiplier`, or with `_from`
// from there back to the scale it had at set-up (a pop).
class ScaleAnimation : public TweenAnimationBase {
public:
  Tween ActiveAnimation() const override { return _tween; }
  void Play() override;

  void SetTargetScale(const glm::vec3& scale) { _targetScale = scale; }
  void SetTargetScaleMultiplier(float multiplier) { _targetScaleMultiplier = multiplier; }
  void SetFrom(bool from) { _from = from; }
  glm::vec3 MultipliedScale() const { return _targetScale * _targetScaleMultiplier; }
  const glm::vec3& InitScale() const { return _initScale; }

protected:
  void SetUp() override;

private:
  glm::vec3 _targetScale{1.f};
  float _targetScaleMultiplier = 0.9f;
  bool _from = false;
  glm::vec3 _initScale{1.f};
  Tween _tween;
};

}  // namespace mf
