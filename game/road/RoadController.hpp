#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

// The level road map's object: shown between levels, hidden in play. Holds the road's
// spacing values for the follower.
class RoadController : public Component {
public:
  static inline ObjectRef<RoadController> Instance;

  // Control point at which the marker rests before the first step.
  int32_t NodesStartOffset = 4;
  // Spacing of consecutive nodes along z, and so the length of one camera step.
  float VerticalDistance = 2.5f;

protected:
  // When created: takes the slot.
  void Awake() override { Instance = this; }
};

}  // namespace mf
