#include "game/ui/GoalTrailVfx.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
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

}  // namespace mf
