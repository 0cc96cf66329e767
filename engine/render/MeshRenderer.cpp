/*
 * Each renderer enters a shared instance list when constructed and leaves it when destroyed, while
 * _ownsMaterial tracks whether its material is a private copy.
 */
#include "engine/render/MeshRenderer.hpp"

#include <algorithm>

#include "engine/render/InstanceList.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace mf {

MeshRenderer::MeshRenderer() { InstanceList<MeshRenderer>::Add(this); }

MeshRenderer::MeshRenderer(std::shared_ptr<mf::Mesh> mesh, std::shared_ptr<mf::Material> material)
    : _mesh(std::move(mesh)), _material(std::move(material)) {
  InstanceList<MeshRenderer>::Add(this);
}

MeshRenderer::~MeshRenderer() { InstanceList<MeshRenderer>::Remove(this); }

void MeshRenderer::SetMaterial(std::shared_ptr<mf::Material> material) {
  _material = std::move(material);
  // The new material may be shared, so the next MaterialInstance call has to copy it again.
  _ownsMaterial = false;
}

mf::Material& MeshRenderer::MaterialInstance() {
  if (!_ownsMaterial) {
    // With no material set, a default one is made, so the dereference below never meets null.
    _material = _material ? std::make_shared<mf::Material>(*_material) : std::make_shared<mf::Material>();
    _ownsMaterial = true;
  }
  return *_material;
}

void MeshRenderer::SetOpacity(float opacity) { _opacity = std::clamp(opacity, 0.f, 1.f); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return InstanceList<MeshRenderer>::All(); }

}  // namespace mf
