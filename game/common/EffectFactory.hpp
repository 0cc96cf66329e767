#pragma once
#include <glm/vec3.hpp>

namespace mf {

class EffectData;
class GameObject;
class ParticleSystem;
class ParticleSystemsCollection;
class Transform;

// Turns an effect record into particle emitters: one ParticleSystem on the effect's object
// and one child object per child emitter, gathered by a ParticleSystemsCollection.
class EffectFactory {
public:
  // Builds `effect` onto `root` and returns the collection placed on it. The root emitter
  // starts by itself when `playOnAwake`; child emitters always start with their parent.
  static ParticleSystemsCollection& Build(GameObject& root, const EffectData& effect, bool playOnAwake = true);
  // Copies one emitter's settings (children excluded).
  static void Apply(ParticleSystem& system, const EffectData& effect);
  // A new object at a world position (under `parent` when given) that plays the effect
  // after `startDelay` more seconds and destroys itself once the effect is over (a looping
  // effect stays until its owner destroys it).
  // Null for an absent effect.
  static GameObject* Spawn(const EffectData* effect, const glm::vec3& worldPosition, Transform* parent = nullptr,
                           float startDelay = 0.f);
};

}  // namespace mf
