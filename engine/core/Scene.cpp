#include "engine/core/Scene.hpp"

#include "engine/core/GameObject.hpp"

namespace mf {

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (auto& go : _objects)
    if (!go->GetTransform().Parent()) out.push_back(go.get());
  return out;
}

GameObject* Scene::Find(const std::string& name) const {
  for (auto& go : _objects)
    if (go->Name() == name) return go.get();
  return nullptr;
}

void Scene::Add(std::unique_ptr<GameObject> go) {
  go->_scene = this;
  _objects.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Take(GameObject* go) {
  for (size_t i = 0; i < _objects.size(); ++i) {
    if (_objects[i].get() == go) {
      auto owned = std::move(_objects[i]);
      _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(i));
      return owned;
    }
  }
  return nullptr;
}

}  // namespace mf
