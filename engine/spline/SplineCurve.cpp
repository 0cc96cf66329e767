/*
 * Evaluates a Catmull-Rom curve by distance travelled. SetPoints samples each segment and records
 * the running length; Locate searches that table to turn a percentage into a segment and a local
 * t, which Segment evaluates. Callers of Locate first rule out curves with fewer than two points
 * or no length, since it needs a filled table.
 */
#include "engine/spline/SplineCurve.hpp"

#include <algorithm>

namespace mf {

namespace {
constexpr int Samples = 24;  // per segment, enough for a road's gentle bends
}

SplineCurve::SplineCurve(std::vector<glm::vec3> points) { SetPoints(std::move(points)); }

void SplineCurve::SetPoints(std::vector<glm::vec3> points) {
  _points = std::move(points);
  _lengths.clear();
  _length = 0.f;
  if (_points.size() < 2) return;
  const int segments = Count() - 1;
  _lengths.reserve(static_cast<size_t>(segments * Samples + 1));
  // The leading zero puts control point k at entry k * Samples, which PercentOf relies on.
  _lengths.push_back(0.f);
  glm::vec3 last = _points.front();
  for (int s = 0; s < segments; ++s)
    for (int i = 1; i <= Samples; ++i) {
      const glm::vec3 p = Segment(s, static_cast<float>(i) / Samples);
      _length += glm::length(p - last);
      _lengths.push_back(_length);
      last = p;
    }
}

// Runs from p1 at t = 0 to p2 at t = 1, with p0 and p3 shaping the bend. Clamped indices repeat
// the end points where a neighbour is absent.
glm::vec3 SplineCurve::Segment(int segment, float t) const {
  const int last = Count() - 1;
  const glm::vec3& p0 = _points[static_cast<size_t>(std::clamp(segment - 1, 0, last))];
  const glm::vec3& p1 = _points[static_cast<size_t>(std::clamp(segment, 0, last))];
  const glm::vec3& p2 = _points[static_cast<size_t>(std::clamp(segment + 1, 0, last))];
  const glm::vec3& p3 = _points[static_cast<size_t>(std::clamp(segment + 2, 0, last))];
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

void SplineCurve::Locate(float percent, int& segment, float& t) const {
  const float target = std::clamp(percent, 0.f, 1.f) * _length;
  const auto it = std::lower_bound(_lengths.begin(), _lengths.end(), target);
  // At least 1, so that entry i - 1 exists even for a target of 0.
  const size_t i = std::clamp<size_t>(static_cast<size_t>(it - _lengths.begin()), 1, _lengths.size() - 1);
  const float a = _lengths[i - 1], b = _lengths[i];
  // Samples at the same place have no length between them to divide by.
  const float within = b > a ? (target - a) / (b - a) : 0.f;
  const float sample = static_cast<float>(i - 1) + within;
  // Sample 30.5 is segment 1 with t = 6.5 / 24. The very end of three points is sample 48, which
  // would be segment 2; the limit keeps it in segment 1 with t = 1.
  segment = std::min(static_cast<int>(sample) / Samples, Count() - 2);
  t = (sample - static_cast<float>(segment * Samples)) / Samples;
}

float SplineCurve::PercentOf(int index) const {
  if (_points.size() < 2 || _length <= 0.f) return 0.f;
  const int i = std::clamp(index, 0, Count() - 1);
  return _lengths[static_cast<size_t>(i * Samples)] / _length;
}

glm::vec3 SplineCurve::Evaluate(float percent) const {
  if (_points.empty()) return glm::vec3(0.f);
  if (_points.size() < 2 || _length <= 0.f) return _points.front();
  int segment = 0;
  float t = 0.f;
  Locate(percent, segment, t);
  return Segment(segment, t);
}

glm::vec3 SplineCurve::Direction(float percent) const {
  if (_points.size() < 2 || _length <= 0.f) return {0.f, 0.f, 1.f};
  // Half an average sample to each side, so the difference spans about one sample; at the ends
  // clamping makes it one-sided.
  const float step = 0.5f / (static_cast<float>(Count() - 1) * Samples);
  const float a = std::clamp(percent - step, 0.f, 1.f), b = std::clamp(percent + step, 0.f, 1.f);
  const glm::vec3 d = Evaluate(b) - Evaluate(a);
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : glm::vec3(0.f, 0.f, 1.f);
}

}  // namespace mf
