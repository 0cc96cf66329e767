// Goal trails: the effect that carries a goal's progress from the field to its entry in the
// goals panel. The goal is counted when the trail arrives.
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/field/FieldEffects.hpp"
#include "game/field/FieldJuice.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"
#include "game/services/Services.hpp"

namespace mf {

Camera* PlayingField::ActiveCamera() const {
  if (Camera* own = static_cast<Camera*>(_camera.Get())) return own;
  return Camera::Main();
}

glm::vec2 PlayingField::GoalScreenPosition(const LevelGoal& goal) const {
  if (std::optional<glm::vec2> target = Services::GoalTrails.Get().GoalPosition(goal)) return *target;
  // Without a goals panel the trails fly to the top centre of the screen.
  const glm::ivec2 screen = Camera::ScreenSize();
  return {static_cast<float>(screen.x) * 0.5f, static_cast<float>(screen.y) * 0.08f};
}

Sequence PlayingField::MoveSimpleGoalTrail(const LevelGoal* affectedGoal, FieldSlot* slot,
                                           std::function<void()> goalEvent) {
  if (!affectedGoal || !slot) return Sequence();
  return StartGoalTrail(affectedGoal, slot->VfxSpawnPosition(), slot, std::move(goalEvent));
}

Sequence PlayingField::StartGoalTrail(const LevelGoal* goal, glm::vec3 start, FieldSlot* parentSlot,
                                      std::function<void()> arrival) {
  if (!goal || !parentSlot) return Sequence();
  const auto& evolution = FieldJuice().CoinEvolution();
  const glm::vec2 target = GoalScreenPosition(*goal);
  glm::vec3 end = start;
  Camera* camera = ActiveCamera();
  if (camera) end = camera->ScreenToWorldPoint({target.x, target.y, start.y});

  // The trail object flies even when its effect is missing, so that the goal still counts.
  GameObject& trail = GetWorld().Create("GoalTrail", &parentSlot->GetTransform());
  trail.GetTransform().SetPosition(start);
  if (GameObject* effect = FieldEffects::Spawn(evolution.TrailVfx(), start, &trail))
    Services::GoalTrails.Get().ColorTrail(*effect, *goal);
  if (camera)
    Services::GoalTrails.Get().LaunchIcon(*goal, glm::vec2(camera->WorldToScreenPoint(start)), target, start.y,
                               evolution.TrailMovementDuration(), evolution.TrailMovementEase());

  ++_trailsInFlight;
  ObjectRef<PlayingField> self = this;
  ObjectRef<GameObject> trailRef = &trail;
  Sequence sequence = Sequence::Create().SetLink(trail);
  sequence.Append(Tweens::Move(trail.GetTransform(), end, evolution.TrailMovementDuration())
                      .SetEase(evolution.TrailMovementEase()));
  sequence.AppendCallback([self, arrival = std::move(arrival)] {
    if (PlayingField* field = self.Get()) --field->_trailsInFlight;
    if (arrival) arrival();
  });
  sequence.AppendInterval(1.f);
  sequence.AppendCallback([trailRef] {
    if (GameObject* t = trailRef.Get()) t->GetWorld().Destroy(t);
  });
  return sequence;
}

}  // namespace mf
