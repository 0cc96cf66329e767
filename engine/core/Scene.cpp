/*
 * Stores a scene's objects in creation order, each remembering its slot so that removal needs no
 * search. Taking one leaves a null behind, so code that walks the list has to skip nulls.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/GameObject.hpp"

namespace mf {

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (auto& go : _objects)
    if (go && !go->GetTransform().Parent()) out.push_back(go.get());
  return out;
}

GameObject* Scene::Find(const std::string& name) const {
  for (auto& go : _objects)
    if (go && go->Name() == name) return go.get();
  return nullptr;
}

void Scene::Add(std::unique_ptr<GameObject> go) {
  go->_scene = this;
  go->_sceneSlot = _objects.size();
  _objects.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Take(GameObject* go) {
  size_t slot = go->_sceneSlot;
  if (go->_scene != this || slot >= _objects.size() || _objects[slot].get() != go) return nullptr;
  auto owned = std::move(_objects[slot]);
  ++_holes;
  // With 5 slots the third hole closes them all (3 > 2), and every survivor gets a new slot
  // number.
  if (_holes > _objects.size() / 2) CloseHoles();
  return owned;
}

void Scene::CloseHoles() {
  std::erase_if(_objects, [](auto& go) { return go == nullptr; });
  for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_sceneSlot = i;
  _holes = 0;
}

}  // namespace mf
