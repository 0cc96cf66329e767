#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"

namespace mf {

// The big coin that drops onto a stack for the coin booster; its drop plays from creation.
class BoosterCoin : public Component {
public:
  static BoosterCoin& Create(GameObject& parent, glm::vec3 position);
  float AnimationDuration() const;
};

}  // namespace mf
