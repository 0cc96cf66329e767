#pragma once
#include <glm/vec3.hpp>

#include "game/services/NotConnected.hpp"

namespace mf {

class GameObject;

// The camera rig and its player object, as the level lifecycle moves them.
class CameraService {
public:
  virtual ~CameraService() = default;
  // Places the rig at a level's first camera mark.
  virtual void Init(GameObject* location) = 0;
  // Back to the start screen's framing.
  virtual void Reset() = 0;
  // Play framing: initial ground position, destination and target, then follows the target.
  virtual void Aim(const glm::vec3& groundPosition, GameObject* destination, GameObject* target) = 0;
  virtual void LoseShake() = 0;
  // The player object: Reset hides the finish confetti, FinishConfetti shows it.
  virtual void ResetPlayer() = 0;
  virtual void FinishConfetti() = 0;
};

class NullCamera : public CameraService {
public:
  void Init(GameObject*) override { _note.Say(); }
  void Reset() override { _note.Say(); }
  void Aim(const glm::vec3&, GameObject*, GameObject*) override { _note.Say(); }
  void LoseShake() override { _note.Say(); }
  void ResetPlayer() override { _note.Say(); }
  void FinishConfetti() override { _note.Say(); }

private:
  NotConnected _note{"camera: no camera rig connected; the camera stays where the scene put it"};
};

}  // namespace mf
