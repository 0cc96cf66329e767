#pragma once
#include <functional>
#include <vector>
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Tween.hpp"
#include "game/content/CameraSettings.hpp"
#include "game/presentation/CameraState.hpp"
#include "game/services/CameraService.hpp"

namespace mf {

class Camera;
class PlayingField;
class GameObject;
class ShakeConfiguration;
class Transform;
class World;

// The rig that carries the game camera: a root (moved by the road between levels), a pivot
// that swings and glides towards each level's play location, and the camera on the pivot.
// After every move of a frame it frames the level's field so it fits the screen.
class CameraController : public Component, public CameraService {
public:
  static inline ObjectRef<CameraController> Instance;

  // [SECTION] Design-time values
  void SetCamera(Camera* camera);
  void SetPivot(Transform* pivot);
  void SetConfettiVfx(GameObject* confetti);
  // The field being played and its level's authored orthographic size, for the framing;
  // no field, no framing.
  struct Framed {
    const PlayingField* Field = nullptr;
    float AuthoredSize = 5.f;
  };
  std::function<Framed()> FramedField;

  // [SECTION] Operations of the game flow
  // Places the pivot at the level's opening location and hides the confetti.
  void Init(GameObject* initLocation) override;
  // Turns towards the play location over the tuned time and glides every frame.
  void FollowTarget();
  // Stops every move, the turn included, and puts the pivot back at the root.
  void Reset() override;
  // Play begins: the destination, its ground point and the follow target, then FollowTarget
  // (or, for a rig that stands still, the pivot on the destination at once).
  void Aim(const glm::vec3& groundPosition, GameObject* destination, GameObject* target) override;
  void LoseShake() override { DoLoseShake(); }
  // The player object's confetti.
  void ResetPlayer() override;
  void FinishConfetti() override;
  // A rig that stands still (a level played headless) never turns or glides.
  void SetStill(bool still) { _still = still; }
  void DoLoseShake();
  void DoEvolutionShake();
  void SetDestination(GameObject* destination) { _currentDestination = destination; }
  void SetTarget(GameObject* target) { _target = target; }
  void SetGroundInitPosition(const glm::vec3& p) { _initGroundPositionXZ = {p.x, 0.f, p.z}; }
  void SetActiveConfetti(bool on);

  CameraState State() const { return _currentState; }
  Camera* GetCamera() const { return _camera.Get(); }
  Transform* Pivot() const;
  // The point the glide heads for this frame.
  glm::vec3 Goal() const;
  bool Turning() const { return _rotateTween.IsActive(); }

  // [SECTION] Default rig: root at `restPosition` and `restAngles`, pivot and camera on it.
  static CameraController& Create(World& world, const glm::vec3& restPosition, const glm::vec3& restAngles);

protected:
  // When created: takes the process-wide slot and asks the camera for its depth texture.
  void Awake() override;
  // After every update of the frame: the glide, then the field's framing.
  void LateUpdate() override;
  void OnDestroy() override { _rotateTween.Kill(); }

private:
  // The field's bounding points, walked from its slots only when its slots were replaced or
  // the field itself moved: the walk costs more than the rest of a frame.
  const PlayingField* _framingField = nullptr;
  size_t _framingSlots = 0;
  uint64_t _framingRevision = 0;
  glm::mat4 _framingFieldPose{0.f};
  std::vector<glm::vec3> _framingPoints;
  glm::mat4 _framingView{0.f};
  glm::ivec2 _framingScreen{0};
  float _framingAuthored = 0.f, _framingSize = 0.f;
  glm::vec2 _framingOffset{0.f};
  void Shake(const ShakeConfiguration& shake);

  ObjectRef<Camera> _camera;
  ObjectRef<GameObject> _confettiVfx;
  ObjectRef<GameObject> _pivotObject;
  glm::vec3 _initGroundPositionXZ{0.f};
  ObjectRef<GameObject> _currentDestination;
  ObjectRef<GameObject> _target;
  CameraState _currentState = CameraState::None;
  bool _still = false;
  float _currentLerp = 0.f;
  CameraSettings _cameraSettings;
  Tween _rotateTween;
  Tween _shakeTween;
};

}  // namespace mf
