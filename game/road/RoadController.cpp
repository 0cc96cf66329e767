/*
 * Switches the road map's object on or off and passes each step to the follower, if one is set.
 */
#include "game/road/RoadController.hpp"

#include "engine/core/GameObject.hpp"
#include "game/road/SplineFollowerController.hpp"

namespace mf {

void RoadController::SetFollower(SplineFollowerController* follower) { _follower = follower; }

void RoadController::SetVisible(bool visible) { Owner().SetActive(visible); }

void RoadController::Move() {
  if (SplineFollowerController* follower = _follower.Get()) follower->Move();
}

}  // namespace mf
