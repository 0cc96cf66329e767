#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.hpp"

namespace mf {

class GameObject;
class Transform;
class World;

// Behaviour attached to a GameObject. Override the lifecycle hooks you need; the world
// calls them in the frame order (see World). Never delete a component yourself: use
// World::Destroy.
class Component : public Object {
public:
  ~Component() override = default;

  GameObject& Owner() const { return *_owner; }
  Transform& GetTransform() const;
  // Kept beside the owner: the renderer and the ray casts ask every component each frame.
  World& GetWorld() const { return *_world; }

  // Own enabled switch; a disabled component gets no Update and is not "active and enabled".
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // World::Destroy was called on it (or its object is being destroyed).
  bool IsDestroyed() const { return _destroyed; }

  template <class T>
  T* GetComponent() const;

  // Named delayed call on game time, dropped when this component is destroyed.
  void Invoke(const std::string& name, float delay, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

  // What a subsystem worked out once about this component's class (the UI's kind of it),
  // kept here so hot loops skip the lookup. Owned by that subsystem; null until it asks.
  const void* ClassNote() const { return _classNote; }
  void SetClassNote(const void* note) const { _classNote = note; }

protected:
  // Once, when the component first becomes part of an active object. May touch siblings,
  // must not rely on other objects' Start having run.
  virtual void Awake() {}
  // Each time the component becomes active and enabled.
  virtual void OnEnable() {}
  // Each time it stops being active and enabled (also before OnDestroy).
  virtual void OnDisable() {}
  // Once, before its first Update; every Awake of the frame has run by then.
  virtual void Start() {}
  // Every frame while active and enabled.
  virtual void Update() { _hasUpdate = false; }  // not overridden: leave the update walk
  // Every frame after all Updates, tasks and tweens of the frame.
  virtual void LateUpdate() { _hasLateUpdate = false; }
  // Once, when the object is really destroyed at the end of a frame. Must not create objects.
  virtual void OnDestroy() {}

private:
  friend class GameObject;
  friend class World;
  GameObject* _owner = nullptr;
  World* _world = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _destroyed = false;
  bool _hasUpdate = true;  // cleared the first time the base hook runs
  bool _hasLateUpdate = true;
  bool _held = false;  // built by a template whose lifecycle has not run yet
  uint64_t _sequence = 0;  // creation order, the order of the update walks
  mutable const void* _classNote = nullptr;
};

}  // namespace mf
