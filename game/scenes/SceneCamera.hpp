#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "game/services/CameraService.hpp"

namespace mf {

// The composed scenes' stand-in for the camera rig, on the camera's object: it places the
// camera at the marks a level names (no flight, no follow) and back at its rest framing.
// The rig's lose shake and its player object are not built yet: those say so once.
class SceneCamera : public Component, public CameraService {
public:
  void SetRest(const glm::vec3& position, const glm::vec3& eulerAngles);

  void Init(GameObject* location) override;
  void Reset() override;
  void Aim(const glm::vec3& groundPosition, GameObject* destination, GameObject* target) override;
  void LoseShake() override { _rigMissing.Say(); }
  void ResetPlayer() override { _rigMissing.Say(); }
  void FinishConfetti() override { _rigMissing.Say(); }

private:
  void PlaceAt(const GameObject& mark);

  bool _hasRest = false;
  glm::vec3 _restPosition{0.f};
  glm::vec3 _restAngles{0.f};
  // Once per process, however many scenes are built.
  static inline NotConnected _rigMissing{"camera: no camera rig connected; no lose shake, no player confetti"};
};

}  // namespace mf
