/*
 * Turns the x and z of a float vector into integers, settling NaN and out-of-range values before
 * the cast.
 */
#include "game/common/Vector3Extensions.hpp"

#include <cmath>
#include <limits>

namespace mf {

namespace {
int Truncate(float f) {
  if (std::isnan(f)) return 0;
  constexpr float limit = 2147483520.f;  // the largest float below 2^31
  if (f >= limit) return std::numeric_limits<int>::max();
  // The bound is inclusive: -2147483520 itself already gives -2147483648.
  if (f <= -limit) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}
}  // namespace

glm::ivec2 Vector3Extensions::XZToVector2(const glm::vec3& v) { return {Truncate(v.x), Truncate(v.z)}; }

}  // namespace mf
