/*
 * Moves its object to a point on the spline and turns it about the Y axis only, so slopes do not
 * tilt it.
 */
#include "engine/spline/SplineFollower.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/spline/Spline.hpp"

namespace mf {

void SplineFollower::SetSpline(Spline* spline) { _spline = spline; }
Spline* SplineFollower::GetSpline() const { return _spline.Get(); }

void SplineFollower::SetPercent(float percent) {
  // NaN and infinity become 0. The value is stored even without a spline.
  _percent = std::isfinite(percent) ? std::clamp(percent, 0.f, 1.f) : 0.f;
  const Spline* spline = _spline.Get();
  if (!spline || spline->Count() == 0) return;
  Transform& t = GetTransform();
  t.SetPosition(spline->WorldPoint(_percent));
  const glm::vec3 d = spline->WorldDirection(_percent);
  // Yaw from +Z: a direction of (1, 0, 0) gives 90 degrees.
  t.SetRotation(glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace mf
