#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include "engine/core/Object.hpp"
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Templates.hpp"

namespace mf {

class Component;
class GameObject;
class Scene;
class Transform;

// Every loaded scene and the lifecycle of their objects. The main loop calls the
// Run* steps in the frame order; nothing else does.
class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the running program (the last one constructed and still alive).
  static World& Current();
  static bool HasCurrent();

  // [SECTION] Scenes
  Scene& ActiveScene() { return *_active; }
  Scene& PersistentScene() { return *_persistent; }
  Scene& CreateScene(const std::string& name);
  void SetActiveScene(Scene& scene) { _active = &scene; }
  // Destroys every object of the scene now (OnDisable, OnDestroy) and drops the scene.
  void UnloadScene(Scene& scene);
  // Moves a root object and its children to the scene that survives scene changes.
  void KeepAcrossScenes(GameObject& root);
  std::vector<Scene*> Scenes() const;

  // [SECTION] Objects
  GameObject& Create(const std::string& name, Transform* parent = nullptr);
  // Runs the template's builder on a new object under `parent` at a world position, then
  // the lifecycle (Awake, OnEnable) of everything it built, as for any new object.
  GameObject* Instantiate(const std::string& templateName, Transform* parent, const glm::vec3& position);
  GameObject& Instantiate(const TemplateBuilder& builder, Transform* parent, const glm::vec3& position,
                          const std::string& name = "Instance");
  // Deferred to the end of the frame; takes the children with it.
  void Destroy(GameObject* go);
  // Goes at the end of the frame as Destroy would, but the object is kept for reuse: it is
  // deactivated (OnDisable, no OnDestroy), every handle to it, its children and their
  // components is renewed, so old handles, delayed calls and linked tweens read it as gone,
  // and then `recycled` gets it to reset for its next use.
  void Recycle(GameObject* go, std::function<void(GameObject&)> recycled);
  void Destroy(Component* c);
  size_t ObjectCount() const;

  // [SECTION] Frame steps, called by the main loop
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();
  void Clear();  // destroys every scene's objects now

private:
  friend class GameObject;
  friend class Component;
  void Register(Component* c);
  void OnComponentAttached(Component* c);
  void Activate(Component* c);
  void Deactivate(Component* c);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void MoveToScene(GameObject& go, Scene& scene);
  void Compact();
  void Unregister(Component* c);

  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _persistent = nullptr;
  Scene* _active = nullptr;
  template <class T>
  struct Entry {
    T* Target;
    std::shared_ptr<Life> LifeOf;
    bool Alive() const { return LifeOf->Alive; }
  };
  // The components an update walk visits: active and enabled, with a hook that may do
  // something, sorted by creation. A leaving component leaves a hole (null target, same
  // sequence) that it takes again if it comes back; holes close between walks.
  struct UpdateList {
    struct Item {
      uint64_t Sequence;
      Component* Target;
    };
    std::vector<Item> Items;
    bool Holes = false;
    bool Grew = false;  // an item was inserted since the walk last looked
    void Enlist(Component* c);
    void Delist(Component* c);
    size_t Find(uint64_t sequence) const;  // first item at or after the sequence
    void CloseHoles();
  };
  template <class Call>
  void Walk(UpdateList& list, Call call);
  UpdateList _updaters;
  UpdateList _lateUpdaters;
  uint64_t _nextSequence = 0;
  std::vector<Entry<Component>> _pendingStart;
  std::vector<Entry<Component>> _held;  // built by a template, lifecycle not yet run
  int _holdDepth = 0;
  struct Departure {
    GameObject* Target;
    std::shared_ptr<Life> LifeOf;
    std::function<void(GameObject&)> Recycled;  // empty: destroyed
    bool Alive() const { return LifeOf->Alive; }
  };
  std::vector<Departure> _destroyQueue;
  void RecycleNow(GameObject* go, const std::function<void(GameObject&)>& recycled);
  std::vector<Entry<Component>> _componentDestroyQueue;
  bool _walking = false;  // inside an update walk: the list must not shift
  World* _previous = nullptr;
};

}  // namespace mf
