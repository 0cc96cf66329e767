#include "engine/core/World.hpp"

#include <algorithm>

#include "engine/core/Assert.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/time/Scheduler.hpp"

namespace mf {

namespace {
World* g_current = nullptr;
}

World::World() : _previous(g_current) {
  _scenes.push_back(std::make_unique<Scene>("Persistent"));
  _persistent = _scenes.back().get();
  _scenes.push_back(std::make_unique<Scene>("Main"));
  _active = _scenes.back().get();
  g_current = this;
}

World::~World() {
  Clear();
  if (g_current == this) g_current = _previous;
}

World& World::Current() {
  MF_ASSERT(g_current, "create a World before using objects");
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// [SECTION] Scenes

Scene& World::CreateScene(const std::string& name) {
  _scenes.push_back(std::make_unique<Scene>(name));
  return *_scenes.back();
}

void World::UnloadScene(Scene& scene) {
  MF_ASSERT(&scene != _persistent, "the persistent scene lives as long as the world");
  for (GameObject* root : scene.Roots()) DestroyNow(root);
  if (_active == &scene) _active = nullptr;
  std::erase_if(_scenes, [&](auto& s) { return s.get() == &scene; });
  if (!_active) {
    _scenes.push_back(std::make_unique<Scene>("Main"));
    _active = _scenes.back().get();
  }
  Compact();
}

void World::MoveToScene(GameObject& go, Scene& scene) {
  if (go._scene != &scene) {
    auto owned = go._scene->Take(&go);
    scene.Add(std::move(owned));
  }
  for (Transform* child : go.GetTransform().Children()) MoveToScene(child->Owner(), scene);
}

void World::KeepAcrossScenes(GameObject& root) {
  MF_ASSERT(!root.GetTransform().Parent(), "only root objects can be kept across scenes");
  MoveToScene(root, *_persistent);
}

std::vector<Scene*> World::Scenes() const {
  std::vector<Scene*> out;
  for (auto& s : _scenes) out.push_back(s.get());
  return out;
}

// [SECTION] Objects

GameObject& World::Create(const std::string& name, Transform* parent) {
  Scene* scene = parent ? parent->Owner().GetScene() : _active;
  auto owned = std::make_unique<GameObject>(*this, scene, name);
  GameObject& go = *owned;
  scene->Add(std::move(owned));
  if (parent) go.GetTransform().SetParent(parent, false);
  return go;
}

GameObject* World::Instantiate(const std::string& templateName, Transform* parent, const glm::vec3& position) {
  const TemplateBuilder* builder = Templates::Find(templateName);
  if (!builder) return nullptr;
  return &Instantiate(*builder, parent, position, templateName);
}

GameObject& World::Instantiate(const TemplateBuilder& builder, Transform* parent, const glm::vec3& position,
                               const std::string& name) {
  ++_holdDepth;
  GameObject& go = Create(name, parent);
  go.GetTransform().SetPosition(position);
  builder(go);
  if (--_holdDepth == 0) {
    auto held = std::move(_held);
    _held.clear();
    for (auto& e : held)
      if (e.Alive()) e.Target->_held = false;
    for (auto& e : held)
      if (e.Alive() && !e.Target->_destroyed && e.Target->_owner->ActiveInHierarchy()) Activate(e.Target);
  }
  return go;
}

void World::Register(Component* c) {
  c->_slot = _behaviours.size();
  _behaviours.push_back(c);
}

void World::Unregister(Component* c) {
  if (c->_slot < _behaviours.size() && _behaviours[c->_slot] == c) _behaviours[c->_slot] = nullptr;
  Scheduler::Get().CancelInvokesOf(c->LifeToken().get());
  _needsCompact = true;
}

void World::OnComponentAttached(Component* c) {
  Register(c);
  if (_holdDepth > 0) {
    c->_held = true;
    _held.push_back({c, c->LifeToken()});
    return;
  }
  if (c->_owner->ActiveInHierarchy()) Activate(c);
}

void World::Activate(Component* c) {
  if (!c->_awoken) {
    c->_awoken = true;
    c->Awake();
  }
  if (c->_enabled && !c->_enabledCalled && !c->_destroyed && c->_owner->ActiveInHierarchy()) {
    c->_enabledCalled = true;
    c->OnEnable();
    if (!c->_started) _pendingStart.push_back({c, c->LifeToken()});
  }
}

void World::Deactivate(Component* c) {
  if (!c->_enabledCalled) return;
  c->_enabledCalled = false;
  c->OnDisable();
}

void World::Destroy(GameObject* go) {
  if (!go || go->_destroyRequested) return;
  go->_destroyRequested = true;
  _destroyQueue.push_back({go, go->LifeToken()});
}

void World::Destroy(Component* c) {
  if (!c || c->_destroyed) return;
  Deactivate(c);
  c->_destroyed = true;
  _componentDestroyQueue.push_back({c, c->LifeToken()});
}

size_t World::ObjectCount() const {
  size_t n = 0;
  for (auto& s : _scenes) n += s->ObjectCount();
  return n;
}

void World::DestroyNow(GameObject* go) {
  go->_destroyRequested = true;
  // Pre-order: the object's components, then its children.
  for (auto& c : go->_components) Deactivate(c.get());
  for (auto& c : go->_components) {
    c->_destroyed = true;
    if (c->_awoken) c->OnDestroy();
  }
  auto children = go->GetTransform().Children();
  for (Transform* child : children) DestroyNow(&child->Owner());
  for (auto& c : go->_components) Unregister(c.get());
  go->GetTransform().SetParent(nullptr, false);
  auto owned = go->_scene->Take(go);  // ~GameObject clears every handle to it
  owned.reset();
}

void World::DestroyComponentNow(Component* c) {
  GameObject* owner = c->_owner;
  if (c->_awoken) c->OnDestroy();
  Unregister(c);
  std::erase_if(owner->_components, [&](auto& owned) { return owned.get() == c; });
}

// [SECTION] Frame steps

void World::RunStarts() {
  // Starts may create components that want to start in the same frame.
  while (!_pendingStart.empty()) {
    auto batch = std::move(_pendingStart);
    _pendingStart.clear();
    for (auto& e : batch) {
      Component* c = e.Target;
      if (!e.Alive() || c->_started || !c->IsActiveAndEnabled()) continue;
      c->_started = true;
      c->Start();
    }
  }
}

void World::RunUpdates() {
  size_t n = _behaviours.size();  // components added during the walk wait for the next frame
  _walking = true;
  for (size_t i = 0; i < n; ++i) {
    Component* c = _behaviours[i];
    if (c && c->_hasUpdate && c->_started && c->_enabledCalled && !c->_destroyed) c->Update();
  }
  _walking = false;
}

void World::RunLateUpdates() {
  size_t n = _behaviours.size();
  _walking = true;
  for (size_t i = 0; i < n; ++i) {
    Component* c = _behaviours[i];
    if (c && c->_hasLateUpdate && c->_started && c->_enabledCalled && !c->_destroyed) c->LateUpdate();
  }
  _walking = false;
}

void World::FlushDestroyed() {
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    auto components = std::move(_componentDestroyQueue);
    _componentDestroyQueue.clear();
    for (auto& e : components)
      if (e.Alive() && !e.Target->_owner->_destroyRequested) DestroyComponentNow(e.Target);
    auto objects = std::move(_destroyQueue);
    _destroyQueue.clear();
    // An object whose ancestor is queued too has already gone with that ancestor.
    for (auto& e : objects)
      if (e.Alive()) DestroyNow(e.Target);
  }
  Compact();
}

void World::Compact() {
  if (!_needsCompact || _walking) return;
  _needsCompact = false;
  std::erase_if(_behaviours, [](Component* c) { return c == nullptr; });
  for (size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->_slot = i;
}

void World::Clear() {
  for (auto& scene : _scenes)
    for (GameObject* root : scene->Roots()) DestroyNow(root);
  _behaviours.clear();
  _pendingStart.clear();
  _destroyQueue.clear();
  _componentDestroyQueue.clear();
}

}  // namespace mf
