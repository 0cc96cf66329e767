/*
 * Holds the timing, the alpha and scale ends and the easing of one tween; FromJson fills it once
 * and the getters only read it.
 */
#pragma once
#include <glm/vec3.hpp>

#include "engine/tween/Ease.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// A fade combined with a scale after a delay.
class FadeWithScaleConfiguration {
public:
  float Delay() const { return _delay; }
  float Duration() const { return _duration; }
  float FromAlpha() const { return _fromAlpha; }
  float ToAlpha() const { return _toAlpha; }
  // Scale is kept per axis, and the reference points into this object, so it must not outlive it.
  const glm::vec3& FromScale() const { return _fromScale; }
  const glm::vec3& ToScale() const { return _toScale; }
  mf::Ease Ease() const { return _ease; }

  static FadeWithScaleConfiguration FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _delay = 0.f;
  float _duration = 0.f;
  float _fromAlpha = 0.f;
  float _toAlpha = 0.f;
  glm::vec3 _fromScale = glm::vec3(0.f);
  glm::vec3 _toScale = glm::vec3(0.f);
  mf::Ease _ease = mf::Ease::InOutSine;
};

}  // namespace mf
