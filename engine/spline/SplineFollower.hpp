#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Spline;

// Keeps its object on a spline at a percentage, facing along the curve.
class SplineFollower : public Component {
public:
  void SetSpline(Spline* spline);
  Spline* GetSpline() const;
  // Clamped to 0..1; the object moves at once.
  void SetPercent(float percent);
  float Percent() const { return _percent; }

private:
  ObjectRef<Spline> _spline;
  float _percent = 0.f;
};

}  // namespace mf
