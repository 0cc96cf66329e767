#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.hpp"

namespace mf {

// Builds meshes in code: single vertices and triangles, or a profile swept around a closed
// outline (coins, tiles and anything turned or extruded). Front faces are the ones whose
// normal, cross(b - a, c - a), points outward; sweeps and caps orient themselves.
class MeshBuilder {
public:
  // A point of a closed outline in the XZ plane with its outward normal; U runs along it.
  struct OutlinePoint {
    glm::vec2 Position{0.f};  // (x, z)
    glm::vec2 Normal{1.f, 0.f};
    float U = 0.f;
  };
  // A point of a profile: moved from the outline along its normal by Offset (negative goes
  // inward), at height Y; Normal is (outward, up). Repeat a point with another normal for a
  // hard edge.
  struct ProfilePoint {
    float Offset = 0.f;
    float Y = 0.f;
    glm::vec2 Normal{1.f, 0.f};
    float V = 0.f;
  };

  // Colour given to the vertices added after this call.
  MeshBuilder& SetColor(const glm::vec4& color);
  uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv = {});
  uint32_t AddVertex(const Vertex& v);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // A triangle turned, if needed, so that its face points along its vertices' normals.
  void AddTriangleFacingNormals(uint32_t a, uint32_t b, uint32_t c);
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  void Append(const Mesh& mesh, const glm::mat4& transform = glm::mat4(1.f));

  // The band surface of the profile around the outline. A profile whose V are all zero gets
  // V by its length.
  void Sweep(const std::vector<OutlinePoint>& outline, const std::vector<ProfilePoint>& profile);
  // A flat polygon filling the outline moved by `offset` at height y, facing up or down.
  void Cap(const std::vector<OutlinePoint>& outline, float offset, float y, bool facingUp);

  size_t VertexCount() const { return _mesh.Vertices.size(); }
  Mesh& Current() { return _mesh; }
  std::shared_ptr<Mesh> Build(const std::string& name);

  // Outlines used by the primitives.
  static std::vector<OutlinePoint> CircleOutline(float radius, int segments);
  // A regular hexagon with rounded corners; `radius` reaches the (unrounded) corners, one of
  // which points along +Z.
  static std::vector<OutlinePoint> RoundedHexagonOutline(float radius, float cornerRadius, int cornerSegments);
  // A regular polygon of `sides` corners with rounded corners; `radius` reaches the
  // (unrounded) corners, the first at `firstCornerDegrees` from +X toward +Z.
  static std::vector<OutlinePoint> RoundedPolygonOutline(float radius, int sides, float cornerRadius,
                                                         int cornerSegments, float firstCornerDegrees = 0.f);
  // A flower: `lobes` shallow bulges around a circle, the radius swinging by +-depth. Keep
  // depth small against the radius (a tenth or less) so inward offsets stay simple.
  static std::vector<OutlinePoint> ScallopedOutline(float radius, int lobes, float depth, int segments);
  // Profile points on an arc around `center` (offset, y), from one angle to another in
  // degrees (0 = outward, 90 = up); each point's normal points away from the centre.
  static void AppendArc(std::vector<ProfilePoint>& profile, glm::vec2 center, float radius, float fromDegrees,
                        float toDegrees, int segments);

private:
  Mesh _mesh;
  glm::vec4 _color{1.f};
};

}  // namespace mf
