#include "game/ui/GoalTrailVfx.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Shader.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/TemplatesCollection.hpp"

namespace mf {

void GoalTrailVfx::Awake() { Find(); }

void GoalTrailVfx::Find() {
  if (!_particleSystem) _particleSystem = GetComponent<ParticleSystem>();
  if (!_renderer) _renderer = GetComponent<MeshRenderer>();
}

ParticleSystem* GoalTrailVfx::Emitter() const { return _particleSystem.Get(); }
MeshRenderer* GoalTrailVfx::Renderer() const { return _renderer.Get(); }

std::optional<glm::vec4> GoalTrailVfx::TrailColor(const LevelGoal& goal) {
  const SettingsFacade* settings = SettingsFacade::Instance();
  switch (goal.Type) {
    case GoalType::Evolution:
      if (goal.EvolutionTarget) return goal.EvolutionTarget->GoalTrailColor();
      break;
    case GoalType::UniqueCoinDestruction:
      if (goal.UniqueCoinTarget) return goal.UniqueCoinTarget->GoalTrailColor();
      break;
    case GoalType::IceDestruction:
      if (settings) return settings->TemplatesCollection().IceGoalTrailColor();
      break;
    case GoalType::LockDestruction:
      if (settings) return settings->TemplatesCollection().LockedGoalTrailColor();
      break;
    case GoalType::BarrelDestruction:
      if (settings) return settings->TemplatesCollection().BarrelGoalTrailColor();
      break;
  }
  return std::nullopt;
}

void GoalTrailVfx::UpdateMaterialColor(const LevelGoal& goal) {
  if (auto color = TrailColor(goal)) ApplyColor(*color, 0);
}

void GoalTrailVfx::ApplyColor(const glm::vec4& color, int depth) {
  // A trail listed among its own descendants must not recurse for ever.
  if (depth > 32) return;
  Find();
  // The renderer's private copy is made on first access and reused afterwards; the
  // renderer owns it and frees it with the trail.
  if (MeshRenderer* renderer = _renderer.Get()) renderer->MaterialInstance().SetColor(color);
  if (ParticleSystem* emitter = _particleSystem.Get()) emitter->SetStartColor(color);
  for (auto& child : _childVfxs)
    if (GoalTrailVfx* trail = child.Get(); trail && trail != this) trail->ApplyColor(color, depth + 1);
}

void GoalTrailVfx::RegisterTemplate() {
  Templates::Register(TemplateName, [](GameObject& root) {
    // The head: a small unlit sphere that flies with the trail object.
    auto head = std::make_shared<Material>(Shader::Find("Unlit"), "GoalTrailHead");
    head->SetColor(glm::vec4(1.f));
    root.AddComponent<MeshRenderer>(Primitives::Sphere(0.12f, 16, 8), head);
    // The tail: sparks left behind in world space, shrinking and fading.
    auto& tail = root.AddComponent<ParticleSystem>();
    tail.Loop = true;
    tail.Duration = 1.f;
    tail.RateOverTime = 90.f;
    tail.StartLifetime = {0.25f, 0.4f};
    tail.StartSpeed = {0.f, 0.3f};
    tail.StartSize = {0.12f, 0.22f};
    tail.Shape = ParticleShape::Sphere;
    tail.ShapeRadius = 0.06f;
    tail.Space = ParticleSpace::World;
    tail.EndSizeScale = 0.2f;
    tail.Additive = true;
    auto& trail = root.AddComponent<GoalTrailVfx>();

    // A few larger glints around the head, coloured with the trail as its child.
    GameObject& glints = root.GetWorld().Create("Glints", &root.GetTransform());
    auto& glow = glints.AddComponent<ParticleSystem>();
    glow.Loop = true;
    glow.Duration = 1.f;
    glow.RateOverTime = 20.f;
    glow.StartLifetime = {0.15f, 0.25f};
    glow.StartSpeed = {0.f, 0.f};
    glow.StartSize = {0.3f, 0.4f};
    glow.Space = ParticleSpace::Local;
    glow.Additive = true;
    trail.AddChildVfx(&glints.AddComponent<GoalTrailVfx>());
  });
}

}  // namespace mf
