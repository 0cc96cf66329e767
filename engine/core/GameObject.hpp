#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace mf {

class Scene;
class World;

// A named node of a scene: one Transform, any number of components, an own active flag.
// Created through World::Create or Instantiate; owned by its scene.
class GameObject : public Object {
public:
  GameObject(World& world, Scene* scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  World& GetWorld() const { return _world; }
  Scene* GetScene() const { return _scene; }

  bool ActiveSelf() const { return _activeSelf; }
  // Kept up to date by SetActive and re-parenting: the update walks ask it constantly.
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool IsDestroyRequested() const { return _destroyRequested; }

  template <class T, class... A>
  T& AddComponent(A&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  GameObject* Parent() const { return _transform.Parent() ? &_transform.Parent()->Owner() : nullptr; }
  GameObject* FindChild(const std::string& name) const;  // direct children only
  GameObject* FindDescendant(const std::string& name) const;

  // Changes whenever any object anywhere changes parent: what per-frame code found by walking
  // up the tree can only change then (together with what it read on the way).
  static uint64_t HierarchyRevision() { return _hierarchyRevision; }
  // Changes whenever this object gains or loses a component: what GetComponent found on it
  // can only change then.
  uint64_t ComponentsRevision() const { return _componentsRevision; }

private:
  friend class Transform;
  friend class World;
  friend class Scene;
  void AttachComponent(Component* c);
  void OnParentChanged(bool wasActiveInHierarchy);
  void PropagateActivation(bool nowActive);
  // Sets the remembered state of this object and of every descendant its flags let through.
  void MarkHierarchy(bool nowActive);
  bool ComputeActiveInHierarchy() const;
  template <class T>
  static void CollectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out);

  World& _world;
  Scene* _scene;
  size_t _sceneSlot = 0;  // index in the scene's object list
  std::string _name;
  Transform _transform;
  std::vector<std::unique_ptr<Component>> _components;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyRequested = false;
  uint64_t _componentsRevision = 0;
  static inline uint64_t _hierarchyRevision = 0;
};

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes Component types");
  auto owned = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *owned;
  Component* c = owned.get();
  c->_owner = this;
  c->_world = &_world;
  _components.push_back(std::move(owned));
  AttachComponent(c);
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : _components)
    if (!c->_destroyed)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : _components)
    if (!c->_destroyed)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::CollectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out) {
  if (!includeInactive && !go.ActiveInHierarchy()) return;
  for (auto* t : go.GetComponents<T>()) out.push_back(t);
  for (auto* child : go._transform.Children()) CollectInChildren(child->Owner(), includeInactive, out);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(*this, includeInactive, out);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  auto all = GetComponentsInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->Parent())
    if (auto* t = go->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}

}  // namespace mf
