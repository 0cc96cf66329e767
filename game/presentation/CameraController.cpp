/*
 * Carries the camera from the road's view to a level's play location and sizes the view to the
 * level's field. Aim stores the destination, ground point and target, then FollowTarget starts the
 * turn and sets the MoveToAP state. From then on LateUpdate pulls the pivot towards Goal until
 * Reset puts the state back to None. The same LateUpdate then fits the field, reusing the last
 * points and result while their inputs are unchanged. Init should come before Aim, since it loads
 * the settings the turn and glide use.
 */
#include "game/presentation/CameraController.hpp"

#include <algorithm>

#include "engine/platform/FramePacer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/common/ComfortSettings.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/PlayingField.hpp"
#include "game/presentation/FieldFraming.hpp"
#include "game/presentation/Player.hpp"

namespace mf {

void CameraController::SetCamera(Camera* camera) { _camera = camera; }
void CameraController::SetPivot(Transform* pivot) { _pivotObject = pivot ? &pivot->Owner() : nullptr; }
void CameraController::SetConfettiVfx(GameObject* confetti) { _confettiVfx = confetti; }
Transform* CameraController::Pivot() const { return _pivotObject ? &_pivotObject->GetTransform() : nullptr; }

// The camera must be set before this runs: the depth texture is asked for here and not in
// SetCamera.
void CameraController::Awake() {
  Instance = this;
  if (Camera* camera = _camera.Get()) camera->DepthTexture = true;
}

void CameraController::Init(GameObject* initLocation) {
  if (const SettingsFacade* settings = SettingsFacade::Instance()) _cameraSettings = settings->CameraSettings();
  Transform* pivot = Pivot();
  if (pivot && initLocation) {
    // The opening mark's pose relative to its level is the rig's pose in the world.
    pivot->SetPosition(initLocation->GetTransform().LocalPosition());
    pivot->SetRotation(initLocation->GetTransform().LocalRotation());
  }
  SetActiveConfetti(false);
}

// The turn heads for the destination's rotation as it is at this call, while the glide reads its
// position anew each frame through Goal. Without a pivot or destination no turn starts, yet the
// state still changes.
void CameraController::FollowTarget() {
  _currentState = CameraState::MoveToAP;
  _rotateTween.Kill();
  Transform* pivot = Pivot();
  GameObject* destination = _currentDestination.Get();
  if (pivot && destination)
    _rotateTween =
        Tweens::Rotate(*pivot, destination->GetTransform().Rotation(), _cameraSettings.RotateTowardsLevelDuration())
            .SetEase(_cameraSettings.RotateTowardsLevelEase());
  _currentLerp = _cameraSettings.FollowTargetLerp();
  Trace::Event("camera state", {{"state", "MoveToAP"}});
}

void CameraController::Reset() {
  _currentState = CameraState::None;
  Trace::Event("camera state", {{"state", "None"}});
  // A turn still running would swing the camera away from the road's view.
  _rotateTween.Kill();
  if (Transform* pivot = Pivot()) {
    // A zero local pose lays the pivot exactly on its parent, and with the state at None
    // LateUpdate leaves it there.
    pivot->SetLocalPosition(glm::vec3(0.f));
    pivot->SetLocalEulerAngles(glm::vec3(0.f));
  }
}

void CameraController::Aim(const glm::vec3& groundPosition, GameObject* destination, GameObject* target) {
  SetDestination(destination);
  SetGroundInitPosition(groundPosition);
  SetTarget(target);
  if (!_still) {
    FollowTarget();
    return;
  }
  // A still rig lands on the destination itself, without the shift towards the target that Goal
  // adds, and the camera state stays as it was.
  if (Transform* pivot = Pivot(); pivot && destination) {
    pivot->SetPosition(destination->GetTransform().Position());
    pivot->SetRotation(destination->GetTransform().Rotation());
  }
}

void CameraController::ResetPlayer() {
  if (Player* player = Player::Instance.Get()) player->Reset();
}

void CameraController::FinishConfetti() {
  if (Player* player = Player::Instance.Get()) player->FinishConfetti();
}

// Shifts the destination by the ground point plus a share of the flat way from there to the
// target. With ground point (1, 0, 2), target (4, 7, 6) and multiplier 0.2, the way is (3, 0, 4),
// 5 long, so (1.6, 0, 2.8) is added to the destination's position. A missing target counts as the
// ground point, which leaves no way to share.
glm::vec3 CameraController::Goal() const {
  const GameObject* target = _target.Get();
  const GameObject* destination = _currentDestination.Get();
  glm::vec3 t = target ? target->GetTransform().Position() : _initGroundPositionXZ;
  t.y = 0.f;
  const glm::vec3 d = t - _initGroundPositionXZ;
  const float len = glm::length(d);
  // The length test avoids dividing by zero when the target stands right over the ground point.
  const glm::vec3 u = len > 0.00001f ? d / len : glm::vec3(0.f);
  return _initGroundPositionXZ + u * (len * _cameraSettings.OffsetToTargetMultiplier()) +
         (destination ? destination->GetTransform().Position() : glm::vec3(0.f));
}

// The glide runs before the framing because the fit reads the camera's view matrix, which changes
// with the pivot.
void CameraController::LateUpdate() {
  Transform* pivot = Pivot();
  if (_currentState == CameraState::MoveToAP && pivot) {
    // Clamped so that a step cannot pass the goal: at 0.1 with 2 units to go, the pivot moves 0.2
    // and leaves 1.8.
    const float f = std::clamp(_currentLerp, 0.f, 1.f);
    const glm::vec3 goal = Goal(), toGoal = goal - pivot->Position();
    // Still gliding while the way left is more than a hundredth of a unit (under a pixel at
    // the field's framing); then the camera lands on its goal and stands exactly still, so
    // a still picture needs no redrawing.
    if (glm::dot(toGoal, toGoal) > 1e-4f) {
      pivot->SetPosition(pivot->Position() + toGoal * f);
      FramePacer::RequestFrame();
    } else if (toGoal != glm::vec3(0.f)) {
      pivot->SetPosition(goal);
    }
  }
  Camera* camera = _camera.Get();
  if (camera && FramedField) {
    const Framed framed = FramedField();
    const glm::mat4 fieldPose = framed.Field ? framed.Field->GetTransform().LocalToWorld() : glm::mat4(0.f);
    // The check for a missing field must stay ahead of the slot queries, which dereference it. The
    // pointer alone is not enough, as the same field can move or get new slots.
    const bool measured = framed.Field != _framingField || !framed.Field ||
                          framed.Field->CoordsToSlots().Size() != _framingSlots ||
                          framed.Field->SlotsRevision() != _framingRevision || fieldPose != _framingFieldPose;
    if (measured) {
      _framingField = framed.Field;
      _framingSlots = framed.Field ? framed.Field->CoordsToSlots().Size() : 0;
      _framingRevision = framed.Field ? framed.Field->SlotsRevision() : 0;
      _framingFieldPose = fieldPose;
      _framingPoints = framed.Field ? FieldFraming::Bounds(*framed.Field) : std::vector<glm::vec3>{};
    }
    // The size follows the view: a camera at rest over a still field keeps the size it has.
    const glm::mat4 view = camera->ViewMatrix();
    const glm::ivec2 screen = Camera::ScreenSize();
    // The fit also depends on the view, the screen's pixels and the authored size, so a change in
    // one of these refits with the points already held.
    if (measured || view != _framingView || screen != _framingScreen ||
        framed.AuthoredSize != _framingAuthored || !camera->IsOrthographic()) {
      FieldFraming::Apply(*camera, framed.Field, framed.AuthoredSize, _framingPoints);
      _framingView = view;
      _framingScreen = screen;
      _framingAuthored = framed.AuthoredSize;
      _framingSize = camera->OrthographicSize;
      _framingOffset = camera->OrthographicOffset;
    } else if (framed.Field) {
      // Written again on frames without a refit, so a size or offset set elsewhere in the meantime
      // does not last.
      camera->OrthographicSize = _framingSize;
      camera->OrthographicOffset = _framingOffset;
    }
    // Without a field the view looks straight ahead again.
    if (!framed.Field) camera->OrthographicOffset = glm::vec2(0.f);
  }
}

void CameraController::Shake(const ShakeConfiguration& shake) {
  Camera* camera = _camera.Get();
  if (!camera || ComfortSettings::ReducedMotion()) return;  // the player asked for a still camera
  _shakeTween.Complete();  // back to rest before the next shake starts from it
  _shakeTween = Tweens::ShakePosition(camera->GetTransform(), shake.Duration(), shake.Strength(), shake.Vibrato(),
                                      shake.Randomness(), true);
}

void CameraController::DoLoseShake() {
  if (const SettingsFacade* settings = SettingsFacade::Instance())
    Shake(settings->JuiceSettings().LoseScreen().CameraShake());
}

void CameraController::DoEvolutionShake() {
  if (const SettingsFacade* settings = SettingsFacade::Instance())
    Shake(settings->JuiceSettings().CoinEvolution().EvolutionShake());
}

void CameraController::SetActiveConfetti(bool on) {
  if (GameObject* confetti = _confettiVfx.Get()) confetti->SetActive(on);
}

// Nests the camera under the pivot and the confetti under the camera, so the confetti keeps its
// place in the view. FramedField is left empty here; until it is assigned, LateUpdate does no
// framing.
CameraController& CameraController::Create(World& world, const glm::vec3& restPosition, const glm::vec3& restAngles) {
  GameObject& root = world.Create("CameraRig");
  root.GetTransform().SetPosition(restPosition);
  root.GetTransform().SetEulerAngles(restAngles);
  GameObject& pivot = world.Create("Pivot", &root.GetTransform());
  GameObject& cameraObject = world.Create("Main Camera", &pivot.GetTransform());
  Camera& camera = cameraObject.AddComponent<Camera>();
  GameObject& confetti = world.Create("Confetti", &cameraObject.GetTransform());
  confetti.SetActive(false);
  // Built inactive so that Awake sees every design-time value.
  GameObject& controllerObject = world.Create("CameraController", &root.GetTransform());
  controllerObject.SetActive(false);
  auto& controller = controllerObject.AddComponent<CameraController>();
  controller.SetCamera(&camera);
  controller.SetPivot(&pivot.GetTransform());
  controller.SetConfettiVfx(&confetti);
  controllerObject.SetActive(true);
  return controller;
}

}  // namespace mf
