/*
 * Keeps each object's remembered active state in step with its own flag and its parent's
 * remembered state. SetActive and OnParentChanged both compute the new state, stop if it is
 * unchanged, mark the subtree, then walk it again to tell the World about each component. The name
 * searches ignore active state.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/World.hpp"

namespace mf {

GameObject::GameObject(World& world, Scene* scene, std::string name)
    : _world(world), _scene(scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ComputeActiveInHierarchy() const {
  const GameObject* parent = Parent();
  return _activeSelf && (!parent || parent->_activeInHierarchy);
}

void GameObject::MarkHierarchy(bool nowActive) {
  _activeInHierarchy = nowActive;
  // A child switched off itself is skipped with its whole subtree: it stays inactive whatever
  // happens above it.
  for (Transform* child : _transform.Children())
    if (child->Owner()._activeSelf) child->Owner().MarkHierarchy(nowActive);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  bool was = _activeInHierarchy;
  _activeSelf = active;
  bool now = ComputeActiveInHierarchy();
  // Switching an object on under an inactive parent ends here, with only its own flag changed.
  if (was == now) return;
  // The whole subtree reads its new state before the first OnEnable or OnDisable runs.
  MarkHierarchy(now);
  PropagateActivation(now);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
  bool now = ComputeActiveInHierarchy();
  if (now == wasActiveInHierarchy) return;
  MarkHierarchy(now);
  PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
  // Components first, then children, each only as far as its own flag lets it.
  for (size_t i = 0; i < _components.size(); ++i) {
    // Walked by index because a hook may add a component, and growing the vector would invalidate
    // iterators.
    Component* c = _components[i].get();
    if (c->_held || c->_destroyed) continue;
    if (nowActive)
      _world.Activate(c);
    else
      _world.Deactivate(c);
  }
  auto children = _transform.Children();
  for (Transform* child : children)
    if (child->Owner()._activeSelf) child->Owner().PropagateActivation(nowActive);
}

void GameObject::AttachComponent(Component* c) {
  ++_componentsRevision;
  _world.OnComponentAttached(c);
}

GameObject* GameObject::FindChild(const std::string& name) const {
  for (Transform* t : _transform.Children())
    if (t->Owner().Name() == name) return &t->Owner();
  return nullptr;
}

// Depth first: a match deep under the first child wins over the second child itself.
GameObject* GameObject::FindDescendant(const std::string& name) const {
  for (Transform* t : _transform.Children()) {
    if (t->Owner().Name() == name) return &t->Owner();
    if (auto* found = t->Owner().FindDescendant(name)) return found;
  }
  return nullptr;
}

}  // namespace mf
