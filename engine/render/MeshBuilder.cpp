/*
 * Builds meshes from single vertices and triangles, from transformed copies of other meshes, and
 * from outlines swept along a profile. An outline is a ring of points in the XZ plane with outward
 * normals; a profile gives an outward offset and a height for each row. The outline functions and
 * AppendArc produce these inputs, Sweep makes the walls from them and Cap closes an end.
 * Everything gathers in one working mesh until Build hands it out and starts afresh.
 */
#include "engine/render/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace mf {

// Applies to vertices added afterwards by position and normal; complete vertices and appended
// meshes keep their own colours.
MeshBuilder& MeshBuilder::SetColor(const glm::vec4& color) {
  _color = color;
  return *this;
}

uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  float len = glm::length(normal);
  return AddVertex(Vertex{position, len > 0.f ? normal / len : glm::vec3(0, 1, 0), uv, _color});
}

// The returned index is what the triangle methods expect; it stays valid until Build.
uint32_t MeshBuilder::AddVertex(const Vertex& v) {
  _mesh.Vertices.push_back(v);
  return static_cast<uint32_t>(_mesh.Vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  _mesh.Indices.insert(_mesh.Indices.end(), {a, b, c});
}

// The order of the corners doesn't matter: the winding is flipped when the face points against the
// sum of its vertex normals. Those normals must therefore be set sensibly first.
void MeshBuilder::AddTriangleFacingNormals(uint32_t a, uint32_t b, uint32_t c) {
  const Vertex& va = _mesh.Vertices[a];
  const Vertex& vb = _mesh.Vertices[b];
  const Vertex& vc = _mesh.Vertices[c];
  glm::vec3 face = glm::cross(vb.Position - va.Position, vc.Position - va.Position);
  if (glm::dot(face, face) < 1e-14f) return;  // collapsed (a pole of a sweep)
  if (glm::dot(face, va.Normal + vb.Normal + vc.Normal) < 0.f)
    AddTriangle(a, c, b);
  else
    AddTriangle(a, b, c);
}

// Corners go around the edge in order; the quad is split along a-c and keeps the winding given.
void MeshBuilder::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshBuilder::Append(const Mesh& mesh, const glm::mat4& transform) {
  // Appended indices count from 0 in their own mesh, so they are shifted past the vertices already
  // here.
  auto base = static_cast<uint32_t>(_mesh.Vertices.size());
  // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2,1,1),
  // normal (1,1,0) becomes (0.5,1,0) before normalizing. The transform must be invertible.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (Vertex v : mesh.Vertices) {
    v.Position = glm::vec3(transform * glm::vec4(v.Position, 1.f));
    v.Normal = glm::normalize(normalMatrix * v.Normal);
    _mesh.Vertices.push_back(v);
  }
  // A mirroring transform turns faces inside out: swap the winding back.
  bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;
  for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
    uint32_t a = base + mesh.Indices[i], b = base + mesh.Indices[i + 1], c = base + mesh.Indices[i + 2];
    if (mirrored)
      AddTriangle(a, c, b);
    else
      AddTriangle(a, b, c);
  }
}

// Lays one row of vertices per profile point and one column per outline point, then joins
// neighbouring rows. Columns don't wrap around, so a closed shape needs its first outline point
// repeated at the end.
void MeshBuilder::Sweep(const std::vector<OutlinePoint>& outline, const std::vector<ProfilePoint>& given) {
  if (outline.size() < 2 || given.size() < 2) return;
  std::vector<ProfilePoint> profile = given;
  // A profile with no V set gets it from the length run along it: points (0,0), (0,3), (1,3) have
  // steps 3 and 1, giving V 0, 0.75 and 1.
  if (std::all_of(profile.begin(), profile.end(), [](auto& p) { return p.V == 0.f; })) {
    float total = 0.f;
    for (size_t j = 1; j < profile.size(); ++j)
      total += glm::length(glm::vec2(profile[j].Offset - profile[j - 1].Offset, profile[j].Y - profile[j - 1].Y));
    float run = 0.f;
    for (size_t j = 1; j < profile.size(); ++j) {
      run += glm::length(glm::vec2(profile[j].Offset - profile[j - 1].Offset, profile[j].Y - profile[j - 1].Y));
      profile[j].V = total > 0.f ? run / total : 0.f;
    }
  }
  auto rowStart = static_cast<uint32_t>(_mesh.Vertices.size());
  size_t columns = outline.size();
  for (const ProfilePoint& p : profile)
    for (const OutlinePoint& o : outline) {
      glm::vec2 xz = o.Position + o.Normal * p.Offset;
      // The profile normal's x is its outward share and y its upward share: (1,0) yields the
      // outline normal, (0,1) straight up.
      glm::vec3 n(o.Normal.x * p.Normal.x, p.Normal.y, o.Normal.y * p.Normal.x);
      AddVertex({xz.x, p.Y, xz.y}, n, {o.U, p.V});
    }
  for (size_t j = 0; j + 1 < profile.size(); ++j) {
    // Repeated profile points only split normals (a hard edge): no band between them.
    if (profile[j].Offset == profile[j + 1].Offset && profile[j].Y == profile[j + 1].Y) continue;
    for (size_t i = 0; i + 1 < columns; ++i) {
      // Rows are stored one after another: with 5 columns, row 2, column 1 is rowStart + 11.
      auto at = [&](size_t row, size_t col) { return rowStart + static_cast<uint32_t>(row * columns + col); };
      AddTriangleFacingNormals(at(j, i), at(j, i + 1), at(j + 1, i + 1));
      // Where a row shrinks to a point, one of the two triangles collapses and is dropped, leaving
      // a fan.
      AddTriangleFacingNormals(at(j, i), at(j + 1, i + 1), at(j + 1, i));
    }
  }
}

// Fills the outline with a fan around the average of its points, so each edge must be visible from
// there. It adds its own vertices with a vertical normal, which keeps a hard edge against a swept
// wall.
void MeshBuilder::Cap(const std::vector<OutlinePoint>& outline, float offset, float y, bool facingUp) {
  if (outline.size() < 3) return;
  glm::vec3 n(0.f, facingUp ? 1.f : -1.f, 0.f);
  // The outline is closed with a repeated first point; the fan skips that seam copy.
  size_t count = outline.size();
  if (glm::length(outline.front().Position - outline.back().Position) < 1e-6f) --count;
  std::vector<glm::vec2> pts;
  glm::vec2 centre(0.f), lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i < count; ++i) {
    glm::vec2 p = outline[i].Position + outline[i].Normal * offset;
    pts.push_back(p);
    centre += p;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  centre /= static_cast<float>(count);
  // UVs stretch the bounding box to 0..1; the minimum extent avoids dividing by zero on a flat
  // outline.
  glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-6f));
  auto uvOf = [&](glm::vec2 p) { return (p - lo) / extent; };
  uint32_t c = AddVertex({centre.x, y, centre.y}, n, uvOf(centre));
  auto first = static_cast<uint32_t>(_mesh.Vertices.size());
  for (auto& p : pts) AddVertex({p.x, y, p.y}, n, uvOf(p));
  // The modulo joins the last point to the first, replacing the skipped seam copy.
  for (size_t i = 0; i < count; ++i)
    AddTriangleFacingNormals(c, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % count));
}

std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) {
  // Copying gives the result its own id, so later use of the builder can't touch a mesh already
  // handed out.
  auto mesh = std::make_shared<Mesh>(_mesh);
  mesh->Name = name;
  _mesh = Mesh();
  _color = glm::vec4(1.f);
  return mesh;
}

std::vector<MeshBuilder::OutlinePoint> MeshBuilder::CircleOutline(float radius, int segments) {
  segments = std::max(segments, 3);
  std::vector<OutlinePoint> out;
  // Runs one past the last segment: the end repeats the start with U 1 instead of 0, so a texture
  // closes without running backwards. 4 segments give 5 points.
  for (int i = 0; i <= segments; ++i) {
    float u = static_cast<float>(i) / static_cast<float>(segments);
    float a = u * glm::two_pi<float>();
    glm::vec2 n(std::cos(a), std::sin(a));
    out.push_back({n * radius, n, u});
  }
  return out;
}

std::vector<MeshBuilder::OutlinePoint> MeshBuilder::RoundedHexagonOutline(float radius, float cornerRadius,
                                                                          int cornerSegments) {
  cornerSegments = std::max(cornerSegments, 1);
  const float sin60 = std::sqrt(3.f) * 0.5f;
  // Staying just below the distance to the flat sides keeps the arc centres away from the middle.
  cornerRadius = std::clamp(cornerRadius, 0.f, radius * sin60 * 0.99f);
  // Pulls the arc centre in so the arc meets both sides: radius 1 and corner radius 0.433 give
  // 0.5.
  float centreDistance = radius - cornerRadius / sin60;
  std::vector<OutlinePoint> out;
  for (int k = 0; k < 6; ++k) {
    float corner = glm::radians(30.f + 60.f * static_cast<float>(k));
    glm::vec2 centre = glm::vec2(std::cos(corner), std::sin(corner)) * centreDistance;
    for (int m = 0; m <= cornerSegments; ++m) {
      // Each arc covers 30 degrees either side of its corner, ending on the normals of the
      // adjoining sides. The next arc starts with the same normal, so the side between them shades
      // flat.
      float a = corner + glm::radians(-30.f + 60.f * static_cast<float>(m) / static_cast<float>(cornerSegments));
      glm::vec2 n(std::cos(a), std::sin(a));
      out.push_back({centre + n * cornerRadius, n, 0.f});
    }
  }
  // The closing copy has U 0 here; the loop below gives it 1.
  out.push_back(out.front());
  float total = 0.f;
  for (size_t i = 1; i < out.size(); ++i) total += glm::length(out[i].Position - out[i - 1].Position);
  float run = 0.f;
  for (size_t i = 1; i < out.size(); ++i) {
    run += glm::length(out[i].Position - out[i - 1].Position);
    out[i].U = total > 0.f ? run / total : 0.f;
  }
  return out;
}

namespace {
// Closes the outline and gives U by the length run along it.
void CloseWithU(std::vector<MeshBuilder::OutlinePoint>& out) {
  // Needs at least one point. The added copy ends at U 1 while the original stays at 0, which
  // makes the texture seam.
  out.push_back(out.front());
  float total = 0.f;
  for (size_t i = 1; i < out.size(); ++i) total += glm::length(out[i].Position - out[i - 1].Position);
  float run = 0.f;
  out.front().U = 0.f;
  for (size_t i = 1; i < out.size(); ++i) {
    run += glm::length(out[i].Position - out[i - 1].Position);
    out[i].U = total > 0.f ? run / total : 0.f;
  }
}
}  // namespace

std::vector<MeshBuilder::OutlinePoint> MeshBuilder::RoundedPolygonOutline(float radius, int sides, float cornerRadius,
                                                                          int cornerSegments, float firstCornerDegrees) {
  sides = std::max(sides, 3);
  cornerSegments = std::max(cornerSegments, 1);
  // Half the angle between corners, and so the reach of each arc to either side: 45 degrees for a
  // square.
  const float half = glm::pi<float>() / static_cast<float>(sides);
  const float apothemRatio = std::cos(half);
  // The same limit as for the hexagon, with the ratio taken from the number of sides.
  cornerRadius = std::clamp(cornerRadius, 0.f, radius * apothemRatio * 0.99f);
  // Each corner's arc centre sits inward so that the arc touches both neighbouring sides.
  const float centreDistance = radius - cornerRadius / apothemRatio;
  std::vector<OutlinePoint> out;
  for (int k = 0; k < sides; ++k) {
    const float corner = glm::radians(firstCornerDegrees) + 2.f * half * static_cast<float>(k);
    const glm::vec2 centre = glm::vec2(std::cos(corner), std::sin(corner)) * centreDistance;
    for (int m = 0; m <= cornerSegments; ++m) {
      const float a = corner - half + 2.f * half * static_cast<float>(m) / static_cast<float>(cornerSegments);
      const glm::vec2 n(std::cos(a), std::sin(a));
      out.push_back({centre + n * cornerRadius, n, 0.f});
    }
  }
  CloseWithU(out);
  return out;
}

std::vector<MeshBuilder::OutlinePoint> MeshBuilder::ScallopedOutline(float radius, int lobes, float depth,
                                                                     int segments) {
  segments = std::max(segments, 3);
  const float k = static_cast<float>(std::max(lobes, 1));
  std::vector<OutlinePoint> out;
  for (int i = 0; i < segments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    // Swings between radius and radius - 2 * depth: radius 1 and depth 0.1 give peaks at 1 and
    // valleys at 0.8.
    const float r = radius - depth + depth * std::cos(k * a);  // never beyond `radius`
    // Derivative of r by the angle, needed so the normals lean with the lobes instead of pointing
    // straight from the centre.
    const float dr = -depth * k * std::sin(k * a);
    // Tangent of the polar curve, turned outward.
    const glm::vec2 tangent(dr * std::cos(a) - r * std::sin(a), dr * std::sin(a) + r * std::cos(a));
    out.push_back({glm::vec2(std::cos(a), std::sin(a)) * r, glm::normalize(glm::vec2(tangent.y, -tangent.x)), 0.f});
  }
  CloseWithU(out);
  return out;
}

// Angles run from outward (0) to up (90), and both ends are included: 0 to 90 in 2 segments adds
// 0, 45 and 90. An arc starting where the last one ended repeats that point, which Sweep takes as
// a normal split without a band.
void MeshBuilder::AppendArc(std::vector<ProfilePoint>& profile, glm::vec2 center, float radius, float fromDegrees,
                            float toDegrees, int segments) {
  segments = std::max(segments, 1);
  for (int i = 0; i <= segments; ++i) {
    float a = glm::radians(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(segments));
    glm::vec2 n(std::cos(a), std::sin(a));
    // V stays 0, so Sweep fills it in by length unless another point sets one.
    profile.push_back({center.x + n.x * radius, center.y + n.y * radius, n, 0.f});
  }
}

}  // namespace mf
