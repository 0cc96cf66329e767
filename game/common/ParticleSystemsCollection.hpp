#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class ParticleSystem;

// A group of particle emitters played together: the parent emitter starts its child
// emitters with it, and the start delay of the listed emitters is set in one call.
// Placed on an effect object (EffectFactory fills it in).
class ParticleSystemsCollection : public Component {
public:
  void SetParentSystem(ParticleSystem* parent) { _parentSystem = parent; }
  void SetSystems(std::vector<ObjectRef<ParticleSystem>> systems) { _systems = std::move(systems); }
  void AddSystem(ParticleSystem* system) { _systems.emplace_back(system); }
  ParticleSystem* ParentSystem() const { return _parentSystem.Get(); }
  const std::vector<ObjectRef<ParticleSystem>>& Systems() const { return _systems; }

  // Starts the parent emitter and, with it, its child emitters. Nothing without a parent.
  void Play();
  // Every listed emitter (that still exists) starts `delay` seconds after it is played.
  void SetDelay(float delay);

private:
  ObjectRef<ParticleSystem> _parentSystem;
  std::vector<ObjectRef<ParticleSystem>> _systems;
};

}  // namespace mf
