/*
 * Gives meshes their identity, change counter, cached bounds and computed normals. Edits made
 * directly to the vertex and index lists count as changed once MarkChanged raises the version,
 * which the bounds cache also compares.
 */
#include "engine/render/Mesh.hpp"

#include <atomic>

namespace mf {

namespace {
uint64_t NextMeshId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

Mesh::Mesh() : _id(NextMeshId()) {}
Mesh::Mesh(std::string name) : Name(std::move(name)), _id(NextMeshId()) {}
// A copy is a different mesh for the renderer: it gets its own id and GPU buffers.
Mesh::Mesh(const Mesh& other) : Name(other.Name), Vertices(other.Vertices), Indices(other.Indices), _id(NextMeshId()) {}
// Keeps this mesh's id and raises its own version instead of taking the other's, so the new
// contents are seen as a change.
Mesh& Mesh::operator=(const Mesh& other) {
  Name = other.Name;
  Vertices = other.Vertices;
  Indices = other.Indices;
  MarkChanged();
  return *this;
}

void Mesh::MarkChanged() { ++_version; }

void Mesh::RefreshBounds() const {
  // The cached version starts at 0 and the mesh's at 1, so the first call computes. Pointer and
  // count also catch a resized list, but positions edited in place need MarkChanged.
  if (_boundsVersion == _version && _boundsData == Vertices.data() && _boundsCount == Vertices.size()) return;
  _boundsVersion = _version;
  _boundsData = Vertices.data();
  _boundsCount = Vertices.size();
  // Starting from a real vertex keeps the origin out of the box: one vertex at (5,5,5) gives min
  // and max (5,5,5).
  _boundsMin = _boundsMax = Vertices.empty() ? glm::vec3(0.f) : Vertices[0].Position;
  for (const Vertex& v : Vertices) {
    _boundsMin = glm::min(_boundsMin, v.Position);
    _boundsMax = glm::max(_boundsMax, v.Position);
  }
}

glm::vec3 Mesh::BoundsMin() const {
  RefreshBounds();
  return _boundsMin;
}

glm::vec3 Mesh::BoundsMax() const {
  RefreshBounds();
  return _boundsMax;
}

void Mesh::RecalculateNormals() {
  for (auto& v : Vertices) v.Normal = glm::vec3(0.f);
  for (size_t i = 0; i + 2 < Indices.size(); i += 3) {
    Vertex& a = Vertices[Indices[i]];
    Vertex& b = Vertices[Indices[i + 1]];
    Vertex& c = Vertices[Indices[i + 2]];
    // Left-handed world, clockwise front faces seen from outside: (b-a) x (c-a) points out.
    glm::vec3 n = glm::cross(b.Position - a.Position, c.Position - a.Position);
    // The cross product is left unnormalized, so larger triangles weigh more in a shared vertex's
    // normal.
    a.Normal += n;
    b.Normal += n;
    c.Normal += n;
  }
  for (auto& v : Vertices) {
    float len = glm::length(v.Normal);
    // Vertices without a usable triangle get straight up instead of a division by zero.
    v.Normal = len > 0.f ? v.Normal / len : glm::vec3(0.f, 1.f, 0.f);
  }
  MarkChanged();
}

}  // namespace mf
