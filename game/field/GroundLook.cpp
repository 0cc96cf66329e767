#include "game/field/GroundLook.hpp"

#include <cmath>
#include <map>

#include "engine/render/Mesh.hpp"
#include "engine/render/Primitives.hpp"

namespace mf {

namespace {
constexpr int Subdivisions = 48;  // enough for smooth shades and for the world bending
constexpr float Glow = 14.f;      // world units over which the light falls off
}  // namespace

float GroundLook::ShadeAt(float x, float z) {
  const float r2 = (x * x + z * z) / (Glow * Glow);
  const float light = 0.80f + 0.20f * std::exp(-r2);
  // Broad diagonal swells, a few metres apart, that keep the plain from looking flat.
  const float waves = 0.035f * std::sin(0.32f * (x + z)) * std::sin(0.21f * (x - z) + 1.3f);
  return light + waves - 0.035f;
}

std::shared_ptr<Mesh> GroundLook::Plane(float size) {
  static std::map<float, std::shared_ptr<Mesh>> planes;
  auto& plane = planes[size];
  if (plane) return plane;
  plane = Primitives::Plane(size, size, Subdivisions);
  for (Vertex& v : plane->Vertices) {
    const float shade = ShadeAt(v.Position.x, v.Position.z);
    v.Color = {shade, shade, shade, 1.f};
  }
  plane->MarkChanged();
  return plane;
}

}  // namespace mf
