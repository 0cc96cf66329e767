/*
 * Drives the world-bending shaders through global keywords and values. Start caches the property
 * ids and listens for the start screen, which only marks the bend as pending. Update turns it on
 * once no scene transition controller exists, then publishes the current settings every frame.
 * Disabling or destroying the component switches the bend off again, because these shader globals
 * outlast it.
 */
#include "game/presentation/BendControllerRadial.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Shader.hpp"
#include "game/presentation/SceneTransitionController.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

void BendControllerRadial::SetCurveOrigin(Transform* origin) { m_curveOrigin = origin ? &origin->Owner() : nullptr; }
void BendControllerRadial::SetReferenceDirection(Transform* reference) {
  m_referenceDirection = reference ? &reference->Owner() : nullptr;
}

void BendControllerRadial::EnableBending(bool value) {
  // An explicit call in either direction settles a pending request, so Update does not switch the
  // bend on afterwards.
  _enablePending = false;
  // The first call counts as a change even when the value matches, so the initial state is traced
  // too. The keyword itself is set on every call.
  const bool changed = value != m_bendOn || !_published;
  m_bendOn = value;
  if (value)
    Shader::EnableKeyword("BEND_ON");
  else
    Shader::DisableKeyword("BEND_ON");
  _published = true;
  if (changed) Trace::Event(value ? "bending on" : "bending off");
}

void BendControllerRadial::EnablePostSceneLoad() { _enablePending = true; }

void BendControllerRadial::Start() {
  _curveOriginId = Shader::PropertyToID("_CurveOrigin");
  _referenceDirectionId = Shader::PropertyToID("_ReferenceDirection");
  _curvatureId = Shader::PropertyToID("_Curvature");
  _scaleId = Shader::PropertyToID("_Scale");
  _flatMarginId = Shader::PropertyToID("_FlatMargin");
  _horizonWaveFrequencyId = Shader::PropertyToID("_HorizonWaveFrequency");
  if (!m_curveOrigin)
    if (Camera* camera = Camera::Main()) m_curveOrigin = &camera->Owner();
  // Each entry of the start screen asks for the bend, once the loading screen is gone.
  if (UIManager* ui = UIManager::Instance.Get())
    _uiStates = ui->EnterStateEvent.Subscribe([this](UIState state) {
      if (state == UIState::Start) EnablePostSceneLoad();
    });
  // The start screen may already be showing when this subscribes, in which case its enter event
  // has passed.
  if (UIManager* ui = UIManager::Instance.Get(); ui && ui->CurrentState() == UIState::Start) EnablePostSceneLoad();
}

void BendControllerRadial::Update() {
  // The request waits here, frame after frame, while the loading screen's instance is alive.
  if (_enablePending && !SceneTransitionController::Instance) EnableBending(true);
  Publish();
}

void BendControllerRadial::Publish() {
  // The vertical scale is fixed at 0; only x and z are adjustable.
  m_scale = {m_xScale, 0.f, m_zScale};
  if (m_horizonWaves)
    Shader::EnableKeyword("HORIZON_WAVES");
  else
    Shader::DisableKeyword("HORIZON_WAVES");
  if (m_bendOn)
    Shader::EnableKeyword("BEND_ON");
  else
    Shader::DisableKeyword("BEND_ON");
  const GameObject* origin = m_curveOrigin.Get();
  const glm::vec3 originPosition = origin ? origin->GetTransform().Position() : glm::vec3(0.f);
  Shader::SetGlobalVector(_curveOriginId, glm::vec4(originPosition, 0.f));
  // The reference may be missing: the curve origin's forward direction stands in for it.
  const GameObject* reference = m_referenceDirection ? m_referenceDirection.Get() : origin;
  // With neither a reference nor an origin, the world's positive z axis is used.
  const glm::vec3 forward = reference ? reference->GetTransform().Forward() : glm::vec3(0.f, 0.f, 1.f);
  Shader::SetGlobalVector(_referenceDirectionId, glm::vec4(forward, 0.f));
  // The setting is scaled down so it can be written in handy numbers: 50 reaches the shader as
  // 0.0005.
  Shader::SetGlobalFloat(_curvatureId, m_curvature * 0.00001f);
  Shader::SetGlobalVector(_scaleId, glm::vec4(m_scale, 0.f));
  Shader::SetGlobalFloat(_flatMarginId, m_flatMargin);
  Shader::SetGlobalFloat(_horizonWaveFrequencyId, m_horizonWaveFrequency);
}

void BendControllerRadial::OnDisable() {
  // Uses names instead of the cached ids, so this works even if Start has not run.
  Shader::SetGlobalVector("_CurveOrigin", glm::vec4(0.f));
  Shader::SetGlobalFloat("_Curvature", 0.f);
  EnableBending(false);
}

void BendControllerRadial::OnDestroy() {
  // The state handler captures this component, so it is dropped before the object goes away.
  _uiStates.Reset();
  EnableBending(false);
}

}  // namespace mf
