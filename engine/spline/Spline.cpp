/*
 * Places a local-space curve in the world through its object's transform and ties optional node
 * objects to the control points.
 */
#include "engine/spline/Spline.hpp"

#include "engine/core/GameObject.hpp"

namespace mf {

void Spline::SetPoints(std::vector<glm::vec3> localPoints) {
  // Keeps one entry per point, so SetNode's check against Count() also covers _nodes; nodes at
  // surviving indices are kept.
  _nodes.resize(localPoints.size());
  _curve.SetPoints(std::move(localPoints));
}

void Spline::SetNode(int index, GameObject* node) {
  if (index < 0 || index >= Count()) return;
  // A null node clears the entry.
  _nodes[static_cast<size_t>(index)] = node;
  if (node)
    node->GetTransform().SetPosition(GetTransform().TransformPoint(_curve.Points()[static_cast<size_t>(index)]));
}

GameObject* Spline::NodeAt(int index) const {
  if (index < 0 || index >= static_cast<int>(_nodes.size())) return nullptr;
  return _nodes[static_cast<size_t>(index)].Get();
}

glm::vec3 Spline::WorldPoint(float percent) const { return GetTransform().TransformPoint(_curve.Evaluate(percent)); }

glm::vec3 Spline::WorldDirection(float percent) const {
  const glm::vec3 d = GetTransform().Rotation() * _curve.Direction(percent);
  const float len = glm::length(d);
  // Too short to normalise: falls back to +Z.
  return len > 1e-6f ? d / len : glm::vec3(0.f, 0.f, 1.f);
}

}  // namespace mf
