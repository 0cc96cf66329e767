#include "game/boosters/BoosterHammer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/content/SettingsFacade.hpp"

namespace mf {

namespace {
constexpr float ImpactTime = 0.25f;
constexpr float StrikeLength = 0.5f;
}  // namespace

Sequence BoosterHammer::MoveToPosition(glm::vec3 targetPosition, bool to) {
  const SettingsFacade* facade = SettingsFacade::Instance();
  const auto* misc = facade ? &facade->JuiceSettings().Misc() : nullptr;
  const float duration = misc ? (to ? misc->HammerToMoveDuration() : misc->HammerFromMoveDuration()) : 0.5f;
  Sequence sequence = Sequence::Create().SetLink(Owner());
  Tween move = Tweens::Move(GetTransform(), targetPosition, duration);
  if (misc) move.SetEase(misc->HammerMoveEase());
  sequence.Append(move);
  return sequence;
}

void BoosterHammer::PerformHit(std::function<void()> onHitAction) {
  _onHitAction = std::move(onHitAction);
  Sequence strike = Sequence::Create().SetLink(Owner());
  strike.InsertCallback(ImpactTime, [this] {
    std::function<void()> action = std::move(_onHitAction);
    _onHitAction = nullptr;
    if (action) action();
  });
}

float BoosterHammer::HitDuration() const { return StrikeLength; }

BoosterHammer& BoosterHammer::Create(GameObject& parent, glm::vec3 initPosition) {
  GameObject& root = parent.GetWorld().Create("BoosterHammer", &parent.GetTransform());
  root.GetTransform().SetPosition(initPosition);
  auto& hammer = root.AddComponent<BoosterHammer>();
  hammer._initPosition = initPosition;
  return hammer;
}

}  // namespace mf
