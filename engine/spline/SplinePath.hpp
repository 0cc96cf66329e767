#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Mesh;
class Spline;

// A flat ribbon drawn along a spline from its start up to a percentage (the clip), for the
// MeshRenderer of the same object. The ribbon lies in world space: keep this object at the
// origin, unrotated.
class SplinePath : public Component {
public:
  void SetSpline(Spline* spline);
  void SetWidth(float width) { _width = width; }
  // Samples along the whole curve; the clipped ribbon uses those before the clip.
  void SetResolution(int samples) { _samples = samples < 2 ? 2 : samples; }
  // Clamped to 0..1; rebuilds the mesh.
  void SetClip(float percent);
  float Clip() const { return _clip; }
  const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }

protected:
  // When created: makes its mesh and hands it to the renderer beside it.
  void Awake() override;

private:
  void Rebuild();

  ObjectRef<Spline> _spline;
  std::shared_ptr<Mesh> _mesh;
  float _width = 0.6f;
  int _samples = 160;
  float _clip = 1.f;
};

}  // namespace mf
