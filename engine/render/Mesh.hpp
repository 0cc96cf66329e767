#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace mf {

struct Vertex {
  glm::vec3 Position{0.f};
  glm::vec3 Normal{0.f, 1.f, 0.f};
  glm::vec2 Uv{0.f};
  glm::vec4 Color{1.f};
};

// Triangle list in local space. Pure data: the renderer uploads it at its first draw and
// again whenever MarkChanged() bumped the version, so meshes work without a GL context.
class Mesh {
public:
  Mesh();
  explicit Mesh(std::string name);
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string Name;
  std::vector<Vertex> Vertices;
  std::vector<uint32_t> Indices;  // three per triangle

  // Call after editing Vertices or Indices so the renderer uploads them again.
  void MarkChanged();
  uint64_t Id() const { return _id; }
  uint64_t Version() const { return _version; }
  size_t TriangleCount() const { return Indices.size() / 3; }

  // Axis-aligned bounds of the vertices (zero box for an empty mesh). Kept until the version
  // or the vertex list changes, like the uploaded buffers.
  glm::vec3 BoundsMin() const;
  glm::vec3 BoundsMax() const;
  // Smooth normals from the triangles, for meshes built without them.
  void RecalculateNormals();

private:
  void RefreshBounds() const;

  uint64_t _id;
  uint64_t _version = 1;
  mutable uint64_t _boundsVersion = 0;
  mutable const Vertex* _boundsData = nullptr;
  mutable size_t _boundsCount = 0;
  mutable glm::vec3 _boundsMin{0.f}, _boundsMax{0.f};
};

}  // namespace mf
