#include "engine/render/RenderSettings.hpp"

namespace mf {

void RenderSettings::Reset() {
  AmbientSky = {0.62f, 0.66f, 0.75f};
  AmbientGround = {0.42f, 0.38f, 0.40f};
  RimColor = {1.f, 0.98f, 0.92f};
  RimStrength = 0.35f;
  RimPower = 3.f;
  DefaultLightDirection = {0.35f, -0.8f, 0.45f};
  DefaultLightColor = {1.f, 0.97f, 0.92f};
  DefaultLightIntensity = 0.85f;
}

}  // namespace mf
