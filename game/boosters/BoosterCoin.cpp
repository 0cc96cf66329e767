#include "game/boosters/BoosterCoin.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace mf {

float BoosterCoin::AnimationDuration() const { return 0.6f; }

BoosterCoin& BoosterCoin::Create(GameObject& parent, glm::vec3 position) {
  GameObject& root = parent.GetWorld().Create("BoosterCoin", &parent.GetTransform());
  root.GetTransform().SetPosition(position);
  return root.AddComponent<BoosterCoin>();
}

}  // namespace mf
