#pragma once

namespace mf {

// Object: one marker rides the road. Path: the road is drawn up to the marker and a trail
// effect rides its tip.
enum class SplineFollowerType { Object = 0, Path = 1 };

}  // namespace mf
