#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/road/SplineFollowerType.hpp"

namespace mf {

class GameObject;
class RoadController;
class Spline;
class SplineFollower;
class SplineNodeRenderer;
class SplinePath;
class Transform;

// Plays the road map's one step: the marker travels to the next node while the camera rig
// glides one node forward, and the node reached lights up. The same authored nodes are
// relabelled from the saved level index every time, so the road looks endless.
class SplineFollowerController : public Component {
public:
  static inline ObjectRef<SplineFollowerController> Instance;

  // [SECTION] Design-time values, set before the object comes alive
  void SetRoadController(RoadController* road);
  void SetSpline(Spline* spline);
  void SetCamera(Transform* camera);
  void SetMovementDuration(float seconds) { _movementDuration = seconds; }
  void SetMovementEase(Ease ease) { _movementEase = ease; }
  void SetFollowerType(SplineFollowerType type) { _followerType = type; }
  void SetSplineFollower(SplineFollower* follower);
  void SetPathGenerator(SplinePath* path);
  void SetVfxFollower(SplineFollower* follower);
  // The saved level index and the number of tutorial levels.
  std::function<int32_t()> LevelIndex;
  std::function<int32_t()> TutorialCount;

  // One step along the road; ignored while the previous one still runs.
  void Move();
  // 0 while the saved index is within the tutorials, 1 from then on.
  int GetLoopedIndex() const;
  // Labels nodes 4 to 14 from the saved index; those before `s` are complete.
  void UpdateRoad(int s);

  bool Moving() const { return _sq.IsActive(); }
  float MarkerPercent() const;
  const glm::vec3& CameraInitPosition() const { return _cameraInitPosition; }

protected:
  // When created: takes the slot, the camera's reference pose and the markers' visibility.
  void Awake() override;
  // When first active: lays the road out and plays the opening step.
  void Start() override;
  void OnDestroy() override { _sq.Kill(); }

private:
  void InitComponents();
  void UpdateFollower(float percent);
  // The percentage of a control point; never one before the first.
  float PercentOf(int index) const;
  SplineNodeRenderer* RendererAt(int index) const;
  void SetEmission(bool on);
  int32_t NodesStartOffset() const;
  float VerticalDistance() const;
  Transform* CameraTransform() const;

  ObjectRef<RoadController> _roadController;
  ObjectRef<Spline> _spline;
  ObjectRef<GameObject> _camera;
  float _movementDuration = 1.f;
  Ease _movementEase = Ease::InOutSine;
  SplineFollowerType _followerType = SplineFollowerType::Path;
  ObjectRef<SplineFollower> _splineFollower;
  ObjectRef<SplinePath> _pathGenerator;
  ObjectRef<SplineFollower> _vfxFollower;
  Sequence _sq;
  glm::vec3 _cameraInitPosition{0.f};
  glm::quat _initRotation{1.f, 0.f, 0.f, 0.f};
};

}  // namespace mf
