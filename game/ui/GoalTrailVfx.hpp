#pragma once
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class MeshRenderer;
class ParticleSystem;
struct LevelGoal;

// The particle trail that carries a goal's progress from the field to the goals panel,
// coloured for its goal. The field creates, flies and destroys it.
class GoalTrailVfx : public Component {
public:
  // The trail colour of a goal's type (the target coin's, or the obstacle's from the
  // templates collection); none for a goal that has none.
  static std::optional<glm::vec4> TrailColor(const LevelGoal& goal);

  // Further trails that take the same colour.
  void SetChildVfxs(std::vector<ObjectRef<GoalTrailVfx>> children) { _childVfxs = std::move(children); }
  void AddChildVfx(GoalTrailVfx* child) { _childVfxs.emplace_back(child); }

  // Colours this trail's own material copy and its emitter's start colour, then every child.
  void UpdateMaterialColor(const LevelGoal& goal);

  // The name content uses for the trail's template (CoinEvolution.TrailVfx).
  static constexpr const char* TemplateName = "GoalTrailVfx";
  // Registers the default trail: a glowing head and a tail of fading sparks, both coloured.
  static void RegisterTemplate();

  ParticleSystem* Emitter() const;
  MeshRenderer* Renderer() const;

protected:
  // When created: finds the emitter and the renderer on its own object. Must not play.
  void Awake() override;

private:
  void ApplyColor(const glm::vec4& color, int depth);
  void Find();

  std::vector<ObjectRef<GoalTrailVfx>> _childVfxs;
  ObjectRef<ParticleSystem> _particleSystem;
  ObjectRef<MeshRenderer> _renderer;
};

}  // namespace mf
