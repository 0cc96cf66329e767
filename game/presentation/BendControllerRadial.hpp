#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/services/WorldBendingService.hpp"

namespace mf {

class Transform;

// Feeds the world's shaders the bend of the road map: every frame it publishes the bending
// globals and switches the "BEND_ON" and "HORIZON_WAVES" keywords. Bending is on while the
// road map shows and off in play; the first switch-on waits for the loading screen to go.
class BendControllerRadial : public Component, public WorldBendingService {
public:
  static inline ObjectRef<BendControllerRadial> Instance;

  // [SECTION] Design-time values
  void SetCurveOrigin(Transform* origin);
  void SetReferenceDirection(Transform* reference);
  void SetCurvature(float curvature) { m_curvature = curvature; }
  void SetScales(float x, float z) {
    m_xScale = x;
    m_zScale = z;
  }
  void SetFlatMargin(float margin) { m_flatMargin = margin; }
  void SetHorizonWaves(bool on, float frequency) {
    m_horizonWaves = on;
    m_horizonWaveFrequency = frequency;
  }
  void SetBendOnAtStart(bool on) { m_bendOn = on; }

  // Forgets a pending delayed switch-on and switches "BEND_ON" at once.
  void EnableBending(bool value);
  void Enable(bool on) override { EnableBending(on); }
  // Switches bending on once no loading screen is left (the start screen calls this).
  void EnablePostSceneLoad();

  bool BendOn() const { return m_bendOn; }
  bool SwitchOnPending() const { return _enablePending; }

protected:
  // When created: takes the slot.
  void Awake() override { Instance = this; }
  // When first active: the curve origin falls back to the main camera; listens for the
  // start screen. Every other object of the scene has awoken.
  void Start() override;
  // Every frame, before rendering: the pending switch-on, then the globals.
  void Update() override;
  // When switched off the world draws flat.
  void OnDisable() override;
  void OnDestroy() override;

private:
  void Publish();

  bool m_bendOn = true;
  ObjectRef<GameObject> m_curveOrigin;
  ObjectRef<GameObject> m_referenceDirection;
  float m_curvature = 0.f;
  float m_xScale = 1.f;
  float m_zScale = 1.f;
  float m_flatMargin = 0.f;
  bool m_horizonWaves = false;
  float m_horizonWaveFrequency = 0.f;
  glm::vec3 m_scale{0.f};
  int _curveOriginId = 0, _referenceDirectionId = 0, _curvatureId = 0, _scaleId = 0, _flatMarginId = 0,
      _horizonWaveFrequencyId = 0;
  bool _enablePending = false;
  bool _published = false;
  Subscription _uiStates;
};

}  // namespace mf
