/*
 * Checks mesh geometry on the CPU: the shape of the built-in primitives, the bounds that follow
 * edits to the vertex list, and what the builder does with a mirrored copy. The vertex and index
 * lists are public and edited in place, so a mesh relies on MarkChanged, or on a changed vertex
 * count, to know that its bounds are out of date. Ids tell copies apart, and the version number
 * rises when the content changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.hpp"
#include "engine/render/Primitives.hpp"

using namespace mf;

// Every built-in mesh: sane counts, valid indices, unit normals, and faces whose winding
// agrees with their normals (front faces point outward).
TEST(MeshTest, PrimitivesAreWellFormed) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    glm::vec3 boundsMin, boundsMax;
  };
  const Case cases[] = {
      {"box", Primitives::Box({2, 1, 3}), {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}},
      {"sphere", Primitives::Sphere(0.5f), glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"cylinder", Primitives::Cylinder(0.5f, 2.f), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"capsule", Primitives::Capsule(0.5f, 3.f), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
      {"plane", Primitives::Plane(4, 2, 8), {-2, 0, -1}, {2, 0, 1}},
      {"quad", Primitives::Quad(2, 1), {-1, -0.5f, 0}, {1, 0.5f, 0}},
      {"coin", Primitives::Coin(0.5f, 0.16f), {-0.5f, -0.08f, -0.5f}, {0.5f, 0.08f, 0.5f}},
      // Corners along +Z and -Z reach the radius; the flat sides along X sit at radius * cos 30.
      {"slot tile", Primitives::SlotTile(0.5f, 0.2f, 0.f, 0.05f), {-0.433f, 0, -0.5f}, {0.433f, 0.2f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    ASSERT_GE(m.Vertices.size(), 4u);
    ASSERT_LT(m.Vertices.size(), 20000u);
    ASSERT_EQ(m.Indices.size() % 3, 0u);
    ASSERT_GE(m.TriangleCount(), 2u);
    // The index check comes before the triangle loop, which uses the indices to look up vertices.
    // A failed ASSERT leaves the test, so a bad index is never followed.
    for (uint32_t i : m.Indices) ASSERT_LT(i, m.Vertices.size());
    for (const Vertex& v : m.Vertices) ASSERT_NEAR(glm::length(v.Normal), 1.f, 1e-4f);
    for (size_t t = 0; t < m.Indices.size(); t += 3) {
      const Vertex &a = m.Vertices[m.Indices[t]], &b = m.Vertices[m.Indices[t + 1]], &d = m.Vertices[m.Indices[t + 2]];
      glm::vec3 face = glm::cross(b.Position - a.Position, d.Position - a.Position);
      // The cross product points to the side from which the corners run counter-clockwise. The
      // strict comparison also rejects triangles without area, whose cross product is zero.
      ASSERT_GT(glm::dot(face, a.Normal + b.Normal + d.Normal), 0.f) << "triangle " << t / 3 << " faces inward";
    }
    EXPECT_TRUE(glm::all(glm::epsilonEqual(m.BoundsMin(), c.boundsMin, 2e-3f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(m.BoundsMax(), c.boundsMax, 2e-3f)));
  }
}

TEST(MeshTest, BoundsFollowMarkedEditsAndGrowingVertexLists) {
  auto mesh = Primitives::Box({2, 2, 2});
  EXPECT_TRUE(glm::all(glm::epsilonEqual(mesh->BoundsMax(), glm::vec3(1.f), 1e-5f)));
  // Scaling in place keeps the vertex count, so nothing but the mark below can tell the mesh of
  // it. The half size goes from 1 to 3.
  for (Vertex& v : mesh->Vertices) v.Position *= 3.f;
  mesh->MarkChanged();
  EXPECT_TRUE(glm::all(glm::epsilonEqual(mesh->BoundsMax(), glm::vec3(3.f), 1e-5f))) << "a marked edit";
  Vertex far;
  far.Position = {0, -10, 0};
  mesh->Vertices.push_back(far);
  EXPECT_FLOAT_EQ(mesh->BoundsMin().y, -10.f) << "a vertex added before the mesh is marked";
  mesh->Vertices.clear();
  mesh->MarkChanged();
  EXPECT_EQ(mesh->BoundsMin(), glm::vec3(0.f)) << "an empty mesh has a zero box";
}

TEST(MeshTest, CoinFaceIsFlatAndUpward) {
  auto coin = Primitives::Coin(0.5f, 0.2f);
  // The number sits on the top face: a flat disc around the axis with upward normals.
  float faceY = -1.f;
  int faceVertices = 0;
  for (const Vertex& v : coin->Vertices)
    if (glm::length(glm::vec2(v.Position.x, v.Position.z)) < 0.3f && v.Position.y > 0.f) {
      // The first matching vertex sets the reference height and the rest are compared with it. The
      // filter lets through positive heights only, so -1 can stand for not set yet.
      if (faceY < 0.f) faceY = v.Position.y;
      EXPECT_FLOAT_EQ(v.Position.y, faceY);
      EXPECT_GT(v.Normal.y, 0.999f);
      ++faceVertices;
    }
  // Without this the loop could match no vertex at all and the test would still pass.
  EXPECT_GT(faceVertices, 0);
  EXPECT_LT(faceY, 0.1f) << "the face is recessed below the rim";
}

TEST(MeshTest, BuilderCopiesKeepIdsApartAndMirrorKeepsFacesOutward) {
  auto box = Primitives::Box();
  Mesh copy = *box;
  EXPECT_NE(copy.Id(), box->Id());
  MeshBuilder b;
  // A scale of -1 on one axis turns the winding around. Append has to swap the corner order to
  // make up for it, or the cross products below would point into the box.
  b.Append(*box, glm::scale(glm::mat4(1.f), glm::vec3(-1, 1, 1)));
  Mesh& m = b.Current();
  for (size_t t = 0; t < m.Indices.size(); t += 3) {
    const Vertex &a = m.Vertices[m.Indices[t]], &c = m.Vertices[m.Indices[t + 1]], &d = m.Vertices[m.Indices[t + 2]];
    EXPECT_GT(glm::dot(glm::cross(c.Position - a.Position, d.Position - a.Position), a.Normal), 0.f);
  }
  uint64_t version = m.Version();
  m.RecalculateNormals();
  EXPECT_GT(m.Version(), version);
}
