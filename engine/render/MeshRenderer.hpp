#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/anim/IOpacityTarget.hpp"
#include "engine/core/Component.hpp"

namespace mf {

class Material;
class Mesh;

// Draws a mesh with a material at its object's transform. Holds data only; the renderer
// creates GL resources at the first draw. Objects with the same mesh and material are drawn
// in one instanced call; Tint and Opacity are per object and do not break that batch.
class MeshRenderer : public Component, public IOpacityTarget {
public:
  MeshRenderer();
  MeshRenderer(std::shared_ptr<mf::Mesh> mesh, std::shared_ptr<mf::Material> material);
  ~MeshRenderer() override;

  const std::shared_ptr<mf::Mesh>& GetMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<mf::Mesh> mesh) { _mesh = std::move(mesh); }
  // The shared material; changing it changes every object that uses it.
  const std::shared_ptr<mf::Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<mf::Material> material);
  // This object's own copy of the material, made on the first call (it then batches apart).
  mf::Material& MaterialInstance();

  // Multiplies the material colour for this object only.
  glm::vec4 Tint{1.f};
  // 1 is opaque; below 1 the object is drawn blended after the opaque ones.
  float Opacity() const override { return _opacity; }
  void SetOpacity(float opacity) override;

  static const std::vector<MeshRenderer*>& All();

private:
  std::shared_ptr<mf::Mesh> _mesh;
  std::shared_ptr<mf::Material> _material;
  bool _ownsMaterial = false;
  float _opacity = 1.f;
};

}  // namespace mf
