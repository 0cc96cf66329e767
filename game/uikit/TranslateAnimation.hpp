#pragma once
#include <glm/glm.hpp>

#include "game/uikit/TweenAnimationBase.hpp"

namespace mf {

// Slides its own rectangle by `_offset` from the anchored position it had at set-up, or
// with `_from` from there displaced back home.
class TranslateAnimation : public TweenAnimationBase {
public:
  Tween ActiveAnimation() const override { return _tween; }
  void Play() override;

  void SetOffset(const glm::vec3& offset) { _offset = offset; }
  void SetFrom(bool from) { _from = from; }
  const glm::vec3& InitPos() const { return _initPos; }
  glm::vec3 DisplacedPos() const { return _initPos + _offset; }

protected:
  void SetUp() override;

private:
  glm::vec3 _offset{0.f};
  bool _from = false;
  glm::vec3 _initPos{0.f};  // anchored x, y at set-up; z = 0
  Tween _tween;
};

}  // namespace mf
