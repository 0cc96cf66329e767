#pragma once
#include <memory>

#include <string>
#include <vector>

#include "engine/render/Mesh.hpp"
#include "engine/render/MeshBuilder.hpp"

namespace mf {

// The engine's meshes, built in code, centred on the origin unless said otherwise. Round
// shapes stand along +Y. Each call builds a new mesh: keep and share the result so that
// equal objects draw instanced.
class Primitives {
public:
  // Axis-aligned box of the given full size.
  static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.f));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
  // Flat caps with hard edges.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int segments = 32);
  // Full height including both hemispheres (at least twice the radius).
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 32);
  // XZ plane facing up; subdivided so that vertex effects (world bending) have vertices.
  static std::shared_ptr<Mesh> Plane(float width = 1.f, float depth = 1.f, int subdivisions = 1);
  // XY quad facing -Z, toward a camera that looks along +Z.
  static std::shared_ptr<Mesh> Quad(float width = 1.f, float height = 1.f);
  // A coin standing on its face: flat recessed faces for the number (top at +thickness/2),
  // a raised rim with rounded bevels. The faces are slightly darker in vertex colour than the
  // rim so one material colour reads as two tones.
  static std::shared_ptr<Mesh> Coin(float radius = 0.5f, float thickness = 0.16f, int segments = 16);
  // The same coin cut to any convex or gently curved outline (MeshBuilder's outlines) whose
  // points lie within `radius`: the rim and faces follow the outline.
  static std::shared_ptr<Mesh> Coin(const std::vector<MeshBuilder::OutlinePoint>& outline, float radius,
                                    float thickness, const std::string& name = "Coin");
  // Only the side band of Coin, shaded the same: for a coin whose faces are covered (one
  // lying under another in a stack). Faces nobody sees still cost a software GL their setup.
  static std::shared_ptr<Mesh> CoinEdge(float radius = 0.5f, float thickness = 0.16f, int segments = 12);
  // A hexagonal slot tile with rounded corners and a rounded top edge, bottom at y = 0, top at
  // y = height; `radius` reaches the corners, one of which points along +Z.
  static std::shared_ptr<Mesh> SlotTile(float radius = 0.5f, float height = 0.2f, float cornerRadius = 0.12f,
                                        float bevel = 0.06f);
};

}  // namespace mf
