/*
 * Puts the shared lighting values back to the numbers their in-class initialisers give, so both
 * places must change together.
 */
#include "engine/render/RenderSettings.hpp"

namespace mf {

void RenderSettings::Reset() {
  AmbientSky = {0.44f, 0.46f, 0.52f};
  AmbientGround = {0.30f, 0.28f, 0.30f};
  RimColor = {1.f, 0.98f, 0.92f};
  RimStrength = 0.35f;
  RimPower = 3.f;
  DefaultLightDirection = {0.35f, -0.8f, 0.45f};
  DefaultLightColor = {1.f, 0.97f, 0.92f};
  DefaultLightIntensity = 0.62f;
}

}  // namespace mf
