/*
 * Jumps the camera's transform straight to a mark object or back to a stored pose; with no mark
 * given, or no pose stored yet, the camera stays where it is.
 */
#include "game/scenes/SceneCamera.hpp"

#include "engine/core/GameObject.hpp"

namespace mf {

void SceneCamera::SetRest(const glm::vec3& position, const glm::vec3& eulerAngles) {
  _hasRest = true;
  _restPosition = position;
  _restAngles = eulerAngles;
}

// Copies the mark's pose once, so later movement of the mark does not carry over to the camera.
void SceneCamera::PlaceAt(const GameObject& mark) {
  GetTransform().SetPosition(mark.GetTransform().Position());
  GetTransform().SetRotation(mark.GetTransform().Rotation());
}

void SceneCamera::Init(GameObject* location) {
  if (location) PlaceAt(*location);
}

void SceneCamera::Reset() {
  if (!_hasRest) return;
  GetTransform().SetPosition(_restPosition);
  GetTransform().SetEulerAngles(_restAngles);
}

void SceneCamera::Aim(const glm::vec3&, GameObject* destination, GameObject*) {
  if (destination) PlaceAt(*destination);
}

}  // namespace mf
