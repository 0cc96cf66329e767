#pragma once
#include <glm/vec3.hpp>
#include <string>

namespace mf {

class EffectData;
class GameObject;

// Copies an effect into the scene at a world position under a parent; it plays by itself
// and removes itself when it is over. Absent effects spawn nothing.
class FieldEffects {
public:
  // `startDelay` postpones the effect's start (its emitters and its end alike).
  static GameObject* Spawn(const EffectData* effect, glm::vec3 worldPosition, GameObject* parent,
                           float startDelay = 0.f);
  // An effect built by a registered template (the goal trail).
  static GameObject* Spawn(const std::string& templateName, glm::vec3 worldPosition, GameObject* parent);
};

}  // namespace mf
