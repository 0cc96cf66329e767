#pragma once
#include <glm/glm.hpp>

namespace mf {

// The world's stylised lighting: hemisphere ambient (sky above, ground below), a rim light
// around silhouettes, and the light used when the scene has no Light component. Balanced
// so that a face turned to the sky shows about its own albedo: materials read as designed.
class RenderSettings {
public:
  static inline glm::vec3 AmbientSky{0.44f, 0.46f, 0.52f};
  static inline glm::vec3 AmbientGround{0.30f, 0.28f, 0.30f};
  static inline glm::vec3 RimColor{1.f, 0.98f, 0.92f};
  static inline float RimStrength = 0.35f;
  static inline float RimPower = 3.f;
  static inline glm::vec3 DefaultLightDirection{0.35f, -0.8f, 0.45f};  // travel direction
  static inline glm::vec3 DefaultLightColor{1.f, 0.97f, 0.92f};
  static inline float DefaultLightIntensity = 0.62f;

  static void Reset();
};

}  // namespace mf
