#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.hpp"

namespace mf {

// The scene's directional light: it shines along its object's forward (+Z) axis. The first
// active one lights the world; without one, RenderSettings' default direction is used.
class Light : public Component {
public:
  Light();
  ~Light() override;

  glm::vec3 Color{1.f, 0.97f, 0.92f};
  float Intensity = 0.62f;  // with the default ambient, an upward face shows its albedo

  static const std::vector<Light*>& All();
};

}  // namespace mf
