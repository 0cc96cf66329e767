/*
 * Builds a ribbon mesh from pairs of vertices on either side of the spline, up to the clip.
 * SetSpline, Awake and SetClip rebuild it; a new width or resolution shows only at the next
 * rebuild.
 */
#include "engine/spline/SplinePath.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/spline/Spline.hpp"

namespace mf {

void SplinePath::SetSpline(Spline* spline) {
  _spline = spline;
  Rebuild();
}

void SplinePath::Awake() {
  // A rebuild before Awake may already have made the mesh; it is kept.
  if (!_mesh) _mesh = std::make_shared<Mesh>("SplinePath");
  if (MeshRenderer* renderer = Owner().GetComponent<MeshRenderer>()) renderer->SetMesh(_mesh);
  Rebuild();
}

void SplinePath::SetClip(float percent) {
  _clip = std::isfinite(percent) ? std::clamp(percent, 0.f, 1.f) : 0.f;
  Rebuild();
}

void SplinePath::Rebuild() {
  if (!_mesh) _mesh = std::make_shared<Mesh>("SplinePath");
  _mesh->Vertices.clear();
  _mesh->Indices.clear();
  const Spline* spline = _spline.Get();
  if (spline && spline->Count() >= 2 && _clip > 0.f) {
    // 160 samples at a clip of 0.25 give 40 steps; a tiny clip still gets one.
    const int steps = std::max(1, static_cast<int>(std::ceil(static_cast<float>(_samples) * _clip)));
    for (int i = 0; i <= steps; ++i) {
      const float p = _clip * static_cast<float>(i) / static_cast<float>(steps);
      const glm::vec3 at = spline->WorldPoint(p);
      const glm::vec3 d = spline->WorldDirection(p);
      // Horizontal and across the direction of travel. The small offset keeps normalize from a
      // zero vector when the curve runs straight up.
      const glm::vec3 side = glm::normalize(glm::vec3(d.z, 0.f, -d.x) + glm::vec3(1e-6f, 0.f, 0.f)) * (_width * 0.5f);
      for (float s : {-1.f, 1.f}) {
        Vertex v;
        v.Position = at + side * s;
        v.Uv = {s < 0.f ? 0.f : 1.f, p};
        _mesh->Vertices.push_back(v);
      }
      if (i > 0) {
        // The previous pair is b and b + 1, the new one b + 2 and b + 3; two triangles join them.
        const auto b = static_cast<uint32_t>(_mesh->Vertices.size() - 4);
        _mesh->Indices.insert(_mesh->Indices.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
      }
    }
  }
  _mesh->MarkChanged();
}

}  // namespace mf
