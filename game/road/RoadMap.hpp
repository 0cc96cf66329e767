#pragma once
#include <cstdint>
#include <functional>

namespace mf {

class RoadController;
class SplineFollowerController;
class Transform;
class World;
struct RoadMapDesign;

// The road map as this game looks: the road's curve drawn as a pale ribbon, the part
// travelled in gold with a sparkling trail at its tip, and numbered discs on the nodes.
// The follower moves `cameraRig` (the camera rig's root) one node per step.
class RoadMap {
public:
  struct Built {
    RoadController* Road = nullptr;
    SplineFollowerController* Follower = nullptr;
  };
  static Built Create(World& world, const RoadMapDesign& design, Transform* cameraRig,
                      std::function<int32_t()> levelIndex, std::function<int32_t()> tutorialCount);
};

}  // namespace mf
