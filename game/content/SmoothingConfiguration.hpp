#pragma once

#include "engine/tween/Ease.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// A smoothed change over a duration with an easing.
class SmoothingConfiguration {
public:
  float Duration() const { return _duration; }
  mf::Ease Ease() const { return _ease; }

  static SmoothingConfiguration FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _duration = 0.f;
  mf::Ease _ease = mf::Ease::InOutSine;
};

}  // namespace mf
