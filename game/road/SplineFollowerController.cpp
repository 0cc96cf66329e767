/*
 * Moves the road map's marker and camera rig along the spline by one node. Awake records the
 * camera's reference pose and switches on the marker objects that suit the follower type, so the
 * road controller, camera and type have to be set before it runs. Start then goes through
 * InitComponents, which places everything without motion, plays a camera glide alone, or hands
 * over to Move. Marker positions are passed around as spline percentages of control points, and
 * _sq holds the running step, which makes Move return early until it ends.
 */
#include "game/road/SplineFollowerController.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "engine/spline/SplinePath.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/road/RoadController.hpp"
#include "game/road/SplineNodeRenderer.hpp"

namespace mf {

namespace {
constexpr glm::vec3 Forward{0.f, 0.f, 1.f};
constexpr int FirstLabelledPoint = 4;  // nodes 4 to 14 carry the numbers
// The last labelled node is 4 + 11 - 1 = 14, the highest index among the fifteen control points
// the design demands at least.
constexpr int LabelledNodes = 11;
}  // namespace

void SplineFollowerController::SetRoadController(RoadController* road) { _roadController = road; }
void SplineFollowerController::SetSpline(Spline* spline) { _spline = spline; }
void SplineFollowerController::SetCamera(Transform* camera) { _camera = camera ? &camera->Owner() : nullptr; }
void SplineFollowerController::SetSplineFollower(SplineFollower* follower) { _splineFollower = follower; }
void SplineFollowerController::SetPathGenerator(SplinePath* path) { _pathGenerator = path; }
void SplineFollowerController::SetVfxFollower(SplineFollower* follower) { _vfxFollower = follower; }

int32_t SplineFollowerController::NodesStartOffset() const {
  return _roadController ? std::max(_roadController->NodesStartOffset, 0) : 0;
}
float SplineFollowerController::VerticalDistance() const {
  return _roadController ? _roadController->VerticalDistance : 0.f;
}
Transform* SplineFollowerController::CameraTransform() const { return _camera ? &_camera->GetTransform() : nullptr; }

float SplineFollowerController::PercentOf(int index) const {
  const Spline* spline = _spline.Get();
  return spline ? spline->PercentOf(std::max(index, 0)) : 0.f;
}

SplineNodeRenderer* SplineFollowerController::RendererAt(int index) const {
  const Spline* spline = _spline.Get();
  GameObject* node = spline ? spline->NodeAt(index) : nullptr;
  return node ? node->GetComponentInChildren<SplineNodeRenderer>() : nullptr;
}

float SplineFollowerController::MarkerPercent() const {
  if (_followerType == SplineFollowerType::Object) return _splineFollower ? _splineFollower->Percent() : 0.f;
  return _pathGenerator ? _pathGenerator->Clip() : 0.f;
}

void SplineFollowerController::Awake() {
  Instance = this;
  if (Transform* camera = CameraTransform()) {
    // With an offset of 4 and a spacing of 2.5 the reference lies 3 * 2.5 = 7.5 units along z from
    // the authored position; with an offset of 0 it lies one spacing behind it. Every later camera
    // position is counted from here.
    _cameraInitPosition =
        camera->Position() + Forward * VerticalDistance() * static_cast<float>(NodesStartOffset() - 1);
    _initRotation = camera->Rotation();
  }
  const bool object = _followerType == SplineFollowerType::Object;
  if (_splineFollower) _splineFollower->Owner().SetActive(object);
  if (_pathGenerator) _pathGenerator->Owner().SetActive(!object);
  if (_vfxFollower) _vfxFollower->Owner().SetActive(!object);
}

void SplineFollowerController::Start() { InitComponents(); }

int SplineFollowerController::GetLoopedIndex() const {
  const int32_t index = LevelIndex ? LevelIndex() : 0;
  const int32_t tutorials = TutorialCount ? TutorialCount() : 0;
  return index < tutorials ? 0 : 1;
}

void SplineFollowerController::UpdateRoad(int s) {
  // A damaged negative index counts from 0; 64 bits hold a saturated one plus the road.
  const int64_t index = std::max<int64_t>(LevelIndex ? LevelIndex() : 0, 0);
  for (int i = 0; i < LabelledNodes; ++i) {
    SplineNodeRenderer* node = RendererAt(i + FirstLabelledPoint);
    if (!node) continue;
    // A saved index of 20 labels nodes 4, 5 and 6 with 20, 21 and 22.
    node->Init(index + i);
    // With s = 1 only node 4 is complete; with s = 0 none of the labelled nodes is.
    if (i < s)
      node->MarkComplete();
    else
      node->MarkIncomplete();
  }
}

void SplineFollowerController::UpdateFollower(float percent) {
  if (_followerType == SplineFollowerType::Object) {
    if (_splineFollower) _splineFollower->SetPercent(percent);
    return;
  }
  if (_pathGenerator) _pathGenerator->SetClip(percent);
  if (_vfxFollower) _vfxFollower->SetPercent(percent);
  // Placing the marker is not travel, so the trail stays off until Move switches it on.
  SetEmission(false);
}

void SplineFollowerController::SetEmission(bool on) {
  if (!_vfxFollower) return;
  for (ParticleSystem* particles : _vfxFollower->Owner().GetComponentsInChildren<ParticleSystem>(true))
    particles->EmissionEnabled = on;
}

void SplineFollowerController::InitComponents() {
  // Move returns at once while _sq is active, so a sequence left running here would swallow the
  // opening step.
  _sq.Kill();
  const int s = GetLoopedIndex();
  UpdateRoad(s);
  const int offset = NodesStartOffset();
  Transform* camera = CameraTransform();
  // Without an offset there is no control point before the first to travel from, so marker and
  // camera are simply put in place.
  if (s == 0 && offset == 0) {
    if (camera) camera->SetPosition(_cameraInitPosition);
    UpdateFollower(PercentOf(offset));
    return;
  }
  if (s == 0) {
    // In the tutorials the marker stands on its node from the start and only the camera travels,
    // from one spacing behind the reference up to it.
    if (camera) camera->SetPosition(_cameraInitPosition - Forward * VerticalDistance());
    UpdateFollower(PercentOf(offset));
    _sq = Sequence::Create();
    if (camera) _sq.Append(Tweens::Move(*camera, _cameraInitPosition, _movementDuration).SetEase(_movementEase));
    _sq.SetLink(*this);
    // Has to follow UpdateRoad, which with s = 0 has just marked all labelled nodes incomplete,
    // this one included when the offset is 4.
    if (SplineNodeRenderer* node = RendererAt(offset)) node->MarkComplete();
    return;
  }
  // With s = 1 and an offset of 4 this completes nodes 0 to 4, which covers the unlabelled ones
  // UpdateRoad does not touch. Move then travels from node 4 to node 5.
  for (int i = 0; i <= s + offset - 1; ++i)
    if (SplineNodeRenderer* node = RendererAt(i)) node->MarkComplete();
  Move();
}

void SplineFollowerController::Move() {
  if (_sq.IsActive()) return;
  const int s = GetLoopedIndex();
  // With s = 1 and an offset of 4, t is 5: the marker runs from control point 4 to 5 while the
  // camera runs from the reference to one spacing beyond it.
  const int t = s + NodesStartOffset();
  // Never a control point before the first: with s = 0 and no offset the step stays put.
  const float from = PercentOf(t - 1), to = PercentOf(t);
  Trace::Event("road step", {{"from", std::max(t - 1, 0)}, {"to", t}});
  _sq = Sequence::Create();
  ObjectRef<SplineFollowerController> self = this;
  if (_followerType == SplineFollowerType::Path) {
    // The tween callbacks hold object references and test them on each call, because a target may
    // be destroyed while the step still runs.
    ObjectRef<SplinePath> path = _pathGenerator;
    ObjectRef<SplineFollower> trail = _vfxFollower;
    _sq.Append(Tweens::Float(from, to, _movementDuration, [path](float p) {
                 if (path) path->SetClip(p);
               }).SetEase(_movementEase));
    // Inserted at 0 with the same range, duration and ease as the clip tween, so the trail keeps
    // to the end of the drawn path.
    _sq.Insert(0.f, Tweens::Float(from, to, _movementDuration, [trail](float p) {
                      if (trail) trail->SetPercent(p);
                    }).SetEase(_movementEase));
    _sq.InsertCallback(0.f, [self] {
      if (self) self->SetEmission(true);
    });
    _sq.InsertCallback(_movementDuration, [self] {
      if (self) self->SetEmission(false);
    });
    // Appended when the sequence is one movement duration long, so it fires as the marker arrives.
    // The node is looked up again at that moment instead of being kept from now.
    if (RendererAt(t))
      _sq.AppendCallback([self, t] {
        if (!self) return;
        if (SplineNodeRenderer* node = self->RendererAt(t)) node->NodeReached();
      });
  } else {
    ObjectRef<SplineFollower> follower = _splineFollower;
    _sq.Append(Tweens::Float(from, to, _movementDuration, [follower](float p) {
                 if (follower) follower->SetPercent(p);
               }).SetEase(_movementEase));
  }
  if (Transform* camera = CameraTransform()) {
    // Puts the camera at the start of its glide, one spacing short of the goal, before the tween
    // below is created.
    camera->SetPosition(_cameraInitPosition + Forward * VerticalDistance() * static_cast<float>(s - 1));
    camera->SetRotation(_initRotation);
  }
  // With an offset of 4 this leaves the target node incomplete at the start of the step, so that
  // NodeReached has a colour change to play on arrival.
  UpdateRoad(s);
  if (Transform* camera = CameraTransform())
    _sq.Insert(0.f, Tweens::Move(*camera, _cameraInitPosition + Forward * VerticalDistance() * static_cast<float>(s),
                                 _movementDuration)
                        .SetEase(_movementEase));
  _sq.SetLink(*this);
}

}  // namespace mf
