#include "game/field/FieldEffects.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "game/content/EffectData.hpp"

namespace mf {

namespace {
// Removes its object once the effect it carries is over.
class EffectLifetime : public Component {
public:
  explicit EffectLifetime(float seconds) : _seconds(seconds) {}

protected:
  // When the effect is spawned: schedules its removal. Must not touch other objects.
  void Awake() override {
    Invoke("End", _seconds, [this] { GetWorld().Destroy(&Owner()); });
  }

private:
  float _seconds;
};
}  // namespace

GameObject* FieldEffects::Spawn(const EffectData* effect, glm::vec3 worldPosition, GameObject* parent,
                                float startDelay) {
  if (!effect) return nullptr;
  World& world = parent ? parent->GetWorld() : World::Current();
  GameObject& go = world.Create(effect->Id(), parent ? &parent->GetTransform() : nullptr);
  go.GetTransform().SetPosition(worldPosition);
  go.AddComponent<EffectLifetime>(startDelay + effect->TotalDuration());
  return &go;
}

GameObject* FieldEffects::Spawn(const std::string& templateName, glm::vec3 worldPosition, GameObject* parent) {
  if (templateName.empty() || !Templates::Has(templateName)) return nullptr;
  World& world = parent ? parent->GetWorld() : World::Current();
  return world.Instantiate(templateName, parent ? &parent->GetTransform() : nullptr, worldPosition);
}

}  // namespace mf
