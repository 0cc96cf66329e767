/*
 * Puts effects into the world at a given position under an optional parent, either from an
 * EffectData through EffectFactory or from a registered template name.
 */
#include "game/field/FieldEffects.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "game/common/EffectFactory.hpp"

namespace mf {

GameObject* FieldEffects::Spawn(const EffectData* effect, glm::vec3 worldPosition, GameObject* parent,
                                float startDelay) {
  return EffectFactory::Spawn(effect, worldPosition, parent ? &parent->GetTransform() : nullptr, startDelay);
}

GameObject* FieldEffects::Spawn(const std::string& templateName, glm::vec3 worldPosition, GameObject* parent) {
  // An empty or unregistered name gives null before any world is looked up, so callers must accept
  // a null result.
  if (templateName.empty() || !Templates::Has(templateName)) return nullptr;
  World& world = parent ? parent->GetWorld() : World::Current();
  return world.Instantiate(templateName, parent ? &parent->GetTransform() : nullptr, worldPosition);
}

}  // namespace mf
