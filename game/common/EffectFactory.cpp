/*
 * Builds effect objects from effect records. Spawn creates and places the object, Build adds the
 * collection and walks the tree of emitters, and Apply copies the settings of each one. Spawn then
 * adds its extra delay to the finished emitters and, unless the effect loops forever, attaches a
 * component that removes the object.
 */
#include "game/common/EffectFactory.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/common/ParticleSystemsCollection.hpp"
#include "game/content/EffectData.hpp"

namespace mf {

namespace {

constexpr float StandardGravity = 9.81f;  // the particle system counts gravity in these

// Works depth first, listing an emitter before its children. The recursion ends at records without
// children, so a record must not contain itself.
void BuildEmitters(GameObject& go, const EffectData& effect, bool playOnAwake, ParticleSystemsCollection& collection) {
  auto& system = go.AddComponent<ParticleSystem>();
  system.PlayOnAwake = playOnAwake;
  EffectFactory::Apply(system, effect);
  collection.AddSystem(&system);
  for (const EffectData* child : effect.Children()) {
    // Parented to the emitter above it, so the child moves with the effect.
    GameObject& childObject = go.GetWorld().Create(child->Id(), &go.GetTransform());
    childObject.GetTransform().SetLocalPosition(glm::vec3(0.f));
    BuildEmitters(childObject, *child, false, collection);
  }
}

// Removes the effect's object once its last particle can be gone.
class EffectLifetime : public Component {
public:
  explicit EffectLifetime(float seconds) : _seconds(seconds) {}

protected:
  // When the effect object is created: schedules its removal. Touches no other object.
  void Awake() override {
    // The timer belongs to the effect's own object.
    Invoke("End", _seconds, [this] { GetWorld().Destroy(&Owner()); });
  }

private:
  float _seconds;
};

}  // namespace

void EffectFactory::Apply(ParticleSystem& system, const EffectData& effect) {
  system.Duration = effect.Duration();
  system.Loop = effect.Loop();
  system.StartDelay = effect.StartDelay();
  system.StartLifetime = {effect.Lifetime().From(), effect.Lifetime().To()};
  system.StartSpeed = {effect.Speed().From(), effect.Speed().To()};
  system.StartSize = {effect.Size().From(), effect.Size().To()};
  system.SetStartColor(effect.StartColor());
  // Turns an acceleration into a multiple of standard gravity: 19.62 gives 2.
  system.GravityModifier = effect.Gravity() / StandardGravity;
  system.RateOverTime = effect.Rate();
  // Cleared first, so applying a record again does not pile up bursts.
  system.Bursts.clear();
  if (effect.Burst() > 0) system.Bursts.push_back({0.f, effect.Burst()});
  system.MaxParticles = effect.MaxParticles();
  // A spread of 180 degrees or more covers every direction, hence the sphere.
  system.Shape = effect.Spread() >= 180.f ? ParticleShape::Sphere : ParticleShape::Cone;
  system.ConeAngle = effect.Spread();
  system.EndSizeScale = effect.EndSizeScale();
  system.FadeOut = effect.FadeOut();
}

ParticleSystemsCollection& EffectFactory::Build(GameObject& root, const EffectData& effect, bool playOnAwake) {
  auto& collection = root.AddComponent<ParticleSystemsCollection>();
  BuildEmitters(root, effect, playOnAwake, collection);
  // Must follow BuildEmitters, which adds the root's particle system.
  collection.SetParentSystem(root.GetComponent<ParticleSystem>());
  return collection;
}

GameObject* EffectFactory::Spawn(const EffectData* effect, const glm::vec3& worldPosition, Transform* parent,
                                 float startDelay) {
  if (!effect) return nullptr;
  World& world = parent ? parent->Owner().GetWorld() : World::Current();
  GameObject& go = world.Create(effect->Id(), parent);
  // Set in world space after parenting, so the parent's own position does not offset it.
  go.GetTransform().SetPosition(worldPosition);
  auto& collection = Build(go, *effect);
  // Added to each emitter's own delay, which keeps their relative timing: 0.2 with a start delay
  // of 0.5 becomes 0.7.
  for (auto& system : collection.Systems())
    if (auto* s = system.Get()) s->StartDelay += startDelay;
  // The delay counts towards the lifetime, or a late effect would be cut short: 0.5 plus a
  // duration of 2 gives 2.5 seconds.
  if (!effect->LoopsForever()) go.AddComponent<EffectLifetime>(startDelay + effect->TotalDuration());
  return &go;
}

}  // namespace mf
