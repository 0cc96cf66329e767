#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace mf {

// A smooth curve through numbered control points (centripetal-free, uniform Catmull-Rom),
// measured by its length: a percentage from 0 to 1 is a share of the way along it. Plain
// data, so it serves tests and tools without a scene.
class SplineCurve {
public:
  SplineCurve() = default;
  explicit SplineCurve(std::vector<glm::vec3> points);

  void SetPoints(std::vector<glm::vec3> points);
  const std::vector<glm::vec3>& Points() const { return _points; }
  int Count() const { return static_cast<int>(_points.size()); }
  float Length() const { return _length; }

  // Where control point `index` lies along the curve, 0..1; an index outside the points is
  // clamped to the first or the last.
  float PercentOf(int index) const;
  // The point at `percent` (clamped to 0..1) along the curve.
  glm::vec3 Evaluate(float percent) const;
  // The unit direction of travel there ((0, 0, 1) for a curve without length).
  glm::vec3 Direction(float percent) const;

private:
  glm::vec3 Segment(int segment, float t) const;
  // (segment, t) of a length along the curve.
  void Locate(float percent, int& segment, float& t) const;

  std::vector<glm::vec3> _points;
  // Length from the start at each sample; Samples samples per segment.
  std::vector<float> _lengths;
  float _length = 0.f;
};

}  // namespace mf
