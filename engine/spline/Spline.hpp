#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/spline/SplineCurve.hpp"

namespace mf {

class GameObject;

// A curve in the scene: numbered control points in the object's space, each of which may
// carry a node object (a marker, a label) that stands at it.
class Spline : public Component {
public:
  // Control points in this object's local space; node objects keep their places until
  // SetNode moves them onto their point.
  void SetPoints(std::vector<glm::vec3> localPoints);
  const SplineCurve& Curve() const { return _curve; }
  int Count() const { return _curve.Count(); }

  // Puts `node` at control point `index` (ignored outside the points) and keeps it there.
  void SetNode(int index, GameObject* node);
  // The node of a control point, or null (none set, or an index outside the points).
  GameObject* NodeAt(int index) const;

  float PercentOf(int index) const { return _curve.PercentOf(index); }
  glm::vec3 WorldPoint(float percent) const;
  glm::vec3 WorldDirection(float percent) const;

private:
  SplineCurve _curve;
  std::vector<ObjectRef<GameObject>> _nodes;
};

}  // namespace mf
