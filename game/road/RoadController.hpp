#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/services/RoadService.hpp"

namespace mf {

// The level road map's object: shown between levels, hidden in play. Holds the road's
// spacing values for the follower.
class SplineFollowerController;

class RoadController : public Component, public RoadService {
public:
  static inline ObjectRef<RoadController> Instance;

  // Control point at which the marker rests before the first step.
  int32_t NodesStartOffset = 4;
  // Spacing of consecutive nodes along z, and so the length of one camera step.
  float VerticalDistance = 2.5f;

  void SetFollower(SplineFollowerController* follower);
  // Shows or hides the whole road map.
  void SetVisible(bool visible) override;
  // The follower's step.
  void Move() override;

protected:
  // When created: takes the slot.
  void Awake() override { Instance = this; }

private:
  ObjectRef<SplineFollowerController> _follower;
};

}  // namespace mf
