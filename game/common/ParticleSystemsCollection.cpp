/*
 * Passes play and delay calls on to emitters, skipping those that no longer exist.
 */
#include "game/common/ParticleSystemsCollection.hpp"

#include "engine/render/ParticleSystem.hpp"

namespace mf {

void ParticleSystemsCollection::Play() {
  if (auto* parent = _parentSystem.Get()) parent->Play(true);
}

// Replaces each delay, where EffectFactory::Spawn adds to it.
void ParticleSystemsCollection::SetDelay(float delay) {
  for (auto& system : _systems)
    if (auto* s = system.Get()) s->StartDelay = delay;
}

}  // namespace mf
