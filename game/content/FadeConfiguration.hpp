#pragma once
#include <cstdint>

#include "engine/tween/AnimationCurve.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// A fade driven by a curve used as easing.
class FadeConfiguration {
public:
  float Duration() const { return _duration; }
  // target opacity
  int32_t TargetAlpha() const { return _targetAlpha; }
  const mf::AnimationCurve& Curve() const { return _curve; }

  static FadeConfiguration FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _duration = 0.f;
  int32_t _targetAlpha = 0;
  mf::AnimationCurve _curve;
};

}  // namespace mf
