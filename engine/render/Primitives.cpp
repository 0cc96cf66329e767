#include "engine/render/Primitives.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/MeshBuilder.hpp"

namespace mf {

using Profile = std::vector<MeshBuilder::ProfilePoint>;

std::shared_ptr<Mesh> Primitives::Box(const glm::vec3& size) {
  MeshBuilder b;
  glm::vec3 h = size * 0.5f;
  // Each face: normal, then two in-face axes; the triangles orient themselves.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (auto& f : faces) {
    glm::vec3 n = f[0], u = f[1], v = f[2];
    auto corner = [&](float su, float sv) { return (n + u * su + v * sv) * h; };
    uint32_t a = b.AddVertex(corner(-1, -1), n, {0, 0});
    uint32_t c1 = b.AddVertex(corner(1, -1), n, {1, 0});
    uint32_t c2 = b.AddVertex(corner(1, 1), n, {1, 1});
    uint32_t d = b.AddVertex(corner(-1, 1), n, {0, 1});
    b.AddTriangleFacingNormals(a, c1, c2);
    b.AddTriangleFacingNormals(a, c2, d);
  }
  return b.Build("Box");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  MeshBuilder b;
  Profile p;
  MeshBuilder::AppendArc(p, {-radius, 0.f}, radius, 90.f, -90.f, std::max(rings, 2));
  b.Sweep(MeshBuilder::CircleOutline(radius, segments), p);
  return b.Build("Sphere");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  MeshBuilder b;
  auto outline = MeshBuilder::CircleOutline(radius, segments);
  float h = height * 0.5f;
  b.Sweep(outline, {{0.f, h, {1, 0}}, {0.f, -h, {1, 0}}});
  b.Cap(outline, 0.f, h, true);
  b.Cap(outline, 0.f, -h, false);
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments) {
  MeshBuilder b;
  float half = std::max(0.f, height * 0.5f - radius);
  int arc = std::max(segments / 4, 2);
  Profile p;
  MeshBuilder::AppendArc(p, {-radius, half}, radius, 90.f, 0.f, arc);
  MeshBuilder::AppendArc(p, {-radius, -half}, radius, 0.f, -90.f, arc);
  b.Sweep(MeshBuilder::CircleOutline(radius, segments), p);
  return b.Build("Capsule");
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth, int subdivisions) {
  MeshBuilder b;
  int n = std::max(subdivisions, 1);
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(n), v = static_cast<float>(z) / static_cast<float>(n);
      b.AddVertex({(u - 0.5f) * width, 0.f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
    }
  auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (n + 1) + x); };
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      b.AddTriangleFacingNormals(at(x, z), at(x + 1, z), at(x + 1, z + 1));
      b.AddTriangleFacingNormals(at(x, z), at(x + 1, z + 1), at(x, z + 1));
    }
  return b.Build("Plane");
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height) {
  MeshBuilder b;
  glm::vec3 n(0, 0, -1);
  float w = width * 0.5f, h = height * 0.5f;
  uint32_t a = b.AddVertex({-w, -h, 0}, n, {0, 0});
  uint32_t c1 = b.AddVertex({w, -h, 0}, n, {1, 0});
  uint32_t c2 = b.AddVertex({w, h, 0}, n, {1, 1});
  uint32_t d = b.AddVertex({-w, h, 0}, n, {0, 1});
  b.AddTriangleFacingNormals(a, c1, c2);
  b.AddTriangleFacingNormals(a, c2, d);
  return b.Build("Quad");
}

namespace {

// The coin's profile, shared by the whole coin and its edge band so that both shade alike.
// The rounding is carried by the normals: one rim ring rolls from the face over into a
// barrel-shaded side. The side leans in a little toward the top, so that the thin gap
// between two stacked coins shows the lower coin's side, not the inside of an open band.
struct CoinShape {
  float H, FaceEdge, FaceY;
  MeshBuilder::ProfilePoint RimInner, Shoulder, Foot;
};

CoinShape ShapeOf(float radius, float thickness) {
  CoinShape s;
  s.H = thickness * 0.5f;
  float lean = std::min(0.25f * thickness, 0.06f * radius);
  float rim = 0.14f * radius;  // width of the rim ring around the face
  float recess = std::min(0.03f * radius, 0.25f * thickness);
  s.FaceEdge = -rim - lean;
  s.FaceY = s.H - recess;
  // The inner edge of the rim leans toward the face (a soft wall); the shoulder looks half
  // up and half out; the foot mirrors it.
  s.RimInner = {s.FaceEdge, s.FaceY, glm::normalize(glm::vec2(-0.35f, 1.f))};
  s.Shoulder = {-lean, s.H, glm::normalize(glm::vec2(1.f, 0.85f))};
  s.Foot = {0.f, -s.H, glm::normalize(glm::vec2(1.f, -0.85f))};
  return s;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Coin(float radius, float thickness, int segments) {
  return Coin(MeshBuilder::CircleOutline(radius, segments), radius, thickness, "Coin");
}

std::shared_ptr<Mesh> Primitives::Coin(const std::vector<MeshBuilder::OutlinePoint>& outline, float radius,
                                       float thickness, const std::string& name) {
  MeshBuilder b;
  CoinShape s = ShapeOf(radius, thickness);
  MeshBuilder::ProfilePoint bottomInner = {s.FaceEdge, -s.FaceY, {s.RimInner.Normal.x, -s.RimInner.Normal.y}};
  b.SetColor(glm::vec4(1.f));
  b.Sweep(outline, {s.RimInner, s.Shoulder, s.Foot, bottomInner});
  b.SetColor(glm::vec4(0.9f, 0.9f, 0.9f, 1.f));
  b.Cap(outline, s.FaceEdge, s.FaceY, true);
  b.Cap(outline, s.FaceEdge, -s.FaceY, false);
  return b.Build(name);
}

std::shared_ptr<Mesh> Primitives::CoinEdge(float radius, float thickness, int segments) {
  MeshBuilder b;
  CoinShape s = ShapeOf(radius, thickness);
  b.Sweep(MeshBuilder::CircleOutline(radius, segments), {s.Shoulder, s.Foot});
  return b.Build("CoinEdge");
}

std::shared_ptr<Mesh> Primitives::SlotTile(float radius, float height, float cornerRadius, float bevel) {
  MeshBuilder b;
  bevel = std::clamp(bevel, 0.f, std::min(height, radius) * 0.5f);
  auto outline = MeshBuilder::RoundedHexagonOutline(radius, cornerRadius, 1);
  // One band from the inset top edge to the foot: its normals round the edge off, which
  // costs a third of the triangles of a modelled bevel.
  glm::vec2 top = bevel > 0.f ? glm::normalize(glm::vec2(1.f, 1.2f)) : glm::vec2(1.f, 0.f);
  b.Sweep(outline, {{-bevel, height, top}, {0.f, 0.f, {1, 0}}});
  b.Cap(outline, -bevel, height, true);
  b.Cap(outline, 0.f, 0.f, false);
  return b.Build("SlotTile");
}

}  // namespace mf
