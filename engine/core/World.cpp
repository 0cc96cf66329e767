/*
 * Drives components through attaching, waking, starting, updating and destruction. A new component
 * gets a sequence number and is activated at once, or held until the outermost Instantiate has
 * built everything; activation enlists it for updates and queues its Start. Destroy requests wait
 * in queues that FlushDestroyed drains, while UnloadScene and Clear destroy objects at once.
 * Queued entries carry the target's life token, because the target may be gone when the entry is
 * read. Update lists stay sorted by sequence, which gives a steady order and allows binary search.
 */
#include "engine/core/World.hpp"

#include <algorithm>

#include "engine/core/Assert.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/time/Scheduler.hpp"

namespace mf {

namespace {
// Newest of the worlds chained through _previous; destroying it makes the one before it current
// again.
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
  // The last world ends the program's routines: a turn suspended in a wait would otherwise
  // keep its frame (and what it holds) forever. Ended first, while the objects their locals
  // point at still exist; a routine owned by a component is freed with it below.
  if (!_previous) Scheduler::Get().Clear();
  // Runs before the current world is switched back, so OnDestroy hooks of the newest world still
  // reach it through Current().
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
  // Roots() returns a separate list, so DestroyNow may take objects out of the scene during the
  // loop.
  for (GameObject* root : scene.Roots()) DestroyNow(root);
  if (_active == &scene) _active = nullptr;
  std::erase_if(_scenes, [&](auto& s) { return s.get() == &scene; });
  // Unloading the active scene puts an empty one in its place, so that Create still has a scene
  // for objects without a parent.
  if (!_active) {
    _scenes.push_back(std::make_unique<Scene>("Main"));
    _active = _scenes.back().get();
  }
  Compact();
}

// Scenes own objects singly, not as trees, so each child is moved too, even when its parent is
// already in the target scene.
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
  // Nested calls share one hold: what an inner template builds also waits until the depth is back
  // at 0, so an Awake finds the whole tree built.
  ++_holdDepth;
  GameObject& go = Create(name, parent);
  go.GetTransform().SetPosition(position);
  builder(go);
  if (--_holdDepth == 0) {
    // Taken out first, because an Awake below may instantiate again and fill _held anew.
    auto held = std::move(_held);
    _held.clear();
    for (auto& e : held)
      if (e.Alive()) e.Target->_held = false;
    // Checked per component, since the hooks of an earlier one may have destroyed it or switched
    // its object off.
    for (auto& e : held)
      if (e.Alive() && !e.Target->_destroyed && e.Target->_owner->ActiveInHierarchy()) Activate(e.Target);
  }
  return go;
}

void World::Register(Component* c) { c->_sequence = _nextSequence++; }

// The update lists hold raw pointers, so this has to run before the component is freed.
void World::Unregister(Component* c) {
  _updaters.Delist(c);
  _lateUpdaters.Delist(c);
  Scheduler::Get().CancelInvokesOf(c->LifeToken().get());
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

// Awake runs once, even on a disabled component. The conditions for enabling are read after it,
// since Awake may have changed them.
void World::Activate(Component* c) {
  if (!c->_awoken) {
    c->_awoken = true;
    c->Awake();
  }
  if (c->_enabled && !c->_enabledCalled && !c->_destroyed && c->_owner->ActiveInHierarchy()) {
    // Set before the hook, so that a nested Activate does not enable twice and a Deactivate from
    // within OnEnable still gets its OnDisable.
    c->_enabledCalled = true;
    if (c->_hasUpdate) _updaters.Enlist(c);
    if (c->_hasLateUpdate) _lateUpdaters.Enlist(c);
    c->OnEnable();
    // A component toggled before its Start is queued more than once; RunStarts skips the repeats
    // through _started.
    if (!c->_started) _pendingStart.push_back({c, c->LifeToken()});
  }
}

void World::Deactivate(Component* c) {
  // OnDisable is called only to match an earlier OnEnable.
  if (!c->_enabledCalled) return;
  c->_enabledCalled = false;
  _updaters.Delist(c);
  _lateUpdaters.Delist(c);
  c->OnDisable();
}

void World::Destroy(GameObject* go) {
  if (!go || go->_destroyRequested) return;
  // The object stays active until the flush. The flag makes further requests do nothing, so of
  // Destroy and Recycle the first one asked wins.
  go->_destroyRequested = true;
  _destroyQueue.push_back({go, go->LifeToken(), {}});
}

void World::Recycle(GameObject* go, std::function<void(GameObject&)> recycled) {
  if (!go || go->_destroyRequested) return;
  go->_destroyRequested = true;
  _destroyQueue.push_back({go, go->LifeToken(), std::move(recycled)});
}

namespace {
void RenewLives(GameObject& go) {
  go.RenewLife();
  for (auto& c : go.Components()) c->RenewLife();
  for (Transform* child : go.GetTransform().Children()) RenewLives(child->Owner());
}
}  // namespace

// Deactivation comes first, while handles still resolve for the OnDisable hooks. The request flag
// is cleared before the callback, so the object can be destroyed or recycled again, even from
// there.
void World::RecycleNow(GameObject* go, const std::function<void(GameObject&)>& recycled) {
  go->SetActive(false);
  RenewLives(*go);
  go->_destroyRequested = false;
  if (recycled) recycled(*go);
}

// Unlike for a whole object, OnDisable runs right away here; OnDestroy and the freeing wait for
// the flush.
void World::Destroy(Component* c) {
  if (!c || c->_destroyed) return;
  Deactivate(c);
  c->_destroyed = true;
  ++c->_owner->_componentsRevision;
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
  // Copied, because each destroyed child removes itself from the parent's list.
  auto children = go->GetTransform().Children();
  for (Transform* child : children) DestroyNow(&child->Owner());
  // Comes after the hooks, so delayed calls they scheduled on these components are cancelled as
  // well.
  for (auto& c : go->_components) Unregister(c.get());
  // The parent's child list holds a raw pointer, so the link has to go before the object is freed.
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
      // A component that is inactive now loses its entry; Activate queues it again when it is
      // enabled.
      if (!e.Alive() || c->_started || !c->IsActiveAndEnabled()) continue;
      c->_started = true;
      c->Start();
    }
  }
}

template <class Call>
void World::Walk(UpdateList& list, Call call) {
  uint64_t end = _nextSequence;  // components added during the walk wait for the next frame
  _walking = true;
  for (size_t i = 0; i < list.Items.size() && list.Items[i].Sequence < end; ++i) {
    Component* c = list.Items[i].Target;
    // An earlier hook may have left a hole here or switched the component off. One that has not
    // started waits until RunStarts has reached it.
    if (!c || !c->_started || !c->_enabledCalled || c->_destroyed) continue;
    uint64_t at = c->_sequence;
    // With 3, 7, 9 listed and 7 running, enabling 5 gives 3, 5, 7, 9. Find(7) then sets i to 2, so
    // 9 comes next instead of 7 a second time.
    list.Grew = false;
    call(c);
    // A hook that switched an earlier component back on moved this one further down.
    if (list.Grew) i = list.Find(at);
  }
  _walking = false;
  list.CloseHoles();
}

void World::RunUpdates() {
  Walk(_updaters, [this](Component* c) {
    c->Update();
    // An Update that leaves _hasUpdate false takes the component off the list, sparing later
    // frames the call.
    if (!c->_hasUpdate) _updaters.Delist(c);
  });
}

void World::RunLateUpdates() {
  Walk(_lateUpdaters, [this](Component* c) {
    c->LateUpdate();
    if (!c->_hasLateUpdate) _lateUpdaters.Delist(c);
  });
}

void World::FlushDestroyed() {
  // Hooks and recycle callbacks may queue more departures, which are carried out in this same
  // flush.
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    auto components = std::move(_componentDestroyQueue);
    _componentDestroyQueue.clear();
    for (auto& e : components)
      if (e.Alive() && !e.Target->_owner->_destroyRequested) DestroyComponentNow(e.Target);
    auto objects = std::move(_destroyQueue);
    _destroyQueue.clear();
    // An object whose ancestor is queued too has already gone with that ancestor.
    for (auto& e : objects) {
      if (!e.Alive()) continue;
      if (e.Recycled)
        RecycleNow(e.Target, e.Recycled);
      else
        DestroyNow(e.Target);
    }
  }
  Compact();
}

void World::Compact() {
  // An unload from inside an Update gets here mid-walk, where shifting items would make the walk
  // miss some. The walk closes its own list when it ends.
  if (_walking) return;
  _updaters.CloseHoles();
  _lateUpdaters.CloseHoles();
}

// For sequences 2, 5, 8, Find(5) gives 1, Find(6) gives 2 and Find(9) gives 3, which is past the
// end and must be checked before indexing.
size_t World::UpdateList::Find(uint64_t sequence) const {
  auto it = std::lower_bound(Items.begin(), Items.end(), sequence,
                             [](const Item& item, uint64_t s) { return item.Sequence < s; });
  return static_cast<size_t>(it - Items.begin());
}

void World::UpdateList::Enlist(Component* c) {
  size_t at = Find(c->_sequence);
  if (at < Items.size() && Items[at].Sequence == c->_sequence) {
    Items[at].Target = c;  // back in its old place
    return;
  }
  Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(at), Item{c->_sequence, c});
  // Only an insertion shifts later items; refilling a hole does not, so it leaves Grew alone.
  Grew = true;
}

void World::UpdateList::Delist(Component* c) {
  size_t at = Find(c->_sequence);
  // Comparing the target makes delisting an unlisted component, or the same one twice, do nothing.
  if (at < Items.size() && Items[at].Target == c) {
    Items[at].Target = nullptr;
    Holes = true;
  }
}

void World::UpdateList::CloseHoles() {
  if (!Holes) return;
  Holes = false;
  std::erase_if(Items, [](const Item& item) { return item.Target == nullptr; });
}

// Empties the scenes but keeps them, the active one included, so the world can be filled again.
void World::Clear() {
  for (auto& scene : _scenes)
    for (GameObject* root : scene->Roots()) DestroyNow(root);
  _updaters.Items.clear();
  _lateUpdaters.Items.clear();
  _pendingStart.clear();
  _destroyQueue.clear();
  _componentDestroyQueue.clear();
}

}  // namespace mf
