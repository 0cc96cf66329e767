/*
 * Checks a curve that is addressed by a fraction of its length, and the components built on it.
 * SplineCurve converts between point index, percent and position; Spline places such a curve in
 * the world through its object's transform. SplineFollower and SplinePath then take a Spline and a
 * percent, the first to position its object and the second to decide how much of the path mesh is
 * built.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/SplineCurve.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "engine/spline/SplinePath.hpp"

using namespace mf;

TEST(SplineCurveTest, PercentagesFollowTheLengthAndPassThroughEveryPoint) {
  // Unevenly spaced points on a line: the percentages follow the distances, not the index.
  const SplineCurve line({{0, 0, 0}, {0, 0, 1}, {0, 0, 4}});
  EXPECT_NEAR(line.Length(), 4.f, 1e-3f);
  // The second point lies 1 along a length of 4, so it sits at 0.25; going by index it would be
  // 0.5.
  EXPECT_NEAR(line.PercentOf(1), 0.25f, 0.01f);
  EXPECT_FLOAT_EQ(line.PercentOf(-1), 0.f) << "an index before the first is the first";
  EXPECT_FLOAT_EQ(line.PercentOf(7), 1.f);

  const SplineCurve bend({{0, 0, 0}, {1, 0, 2}, {0, 0, 4}, {-1, 0, 6}, {0, 0, 8}});
  for (int i = 0; i < bend.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(glm::distance(bend.Evaluate(bend.PercentOf(i)), bend.Points()[static_cast<size_t>(i)]), 1e-3f);
  }
  // Percentages outside 0..1 clamp to the end points instead of extending the curve.
  EXPECT_EQ(bend.Evaluate(-3.f), bend.Points().front());
  EXPECT_LT(glm::distance(bend.Evaluate(2.f), bend.Points().back()), 1e-4f);
  EXPECT_GT(bend.Direction(0.5f).z, 0.f);

  // A single point has no length to take a fraction of, so each percent gives that point.
  const SplineCurve single({{1, 2, 3}});
  EXPECT_EQ(single.Evaluate(0.5f), glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(single.PercentOf(0), 0.f);
}

TEST(SplineTest, NodesFollowersAndPathsUseTheCurve) {
  World world;
  GameObject& road = world.Create("Road");
  road.GetTransform().SetPosition({10.f, 0.f, 0.f});
  Spline& spline = road.AddComponent<Spline>();
  spline.SetPoints({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}});
  GameObject& node = world.Create("Node");
  spline.SetNode(1, &node);
  spline.SetNode(5, &node);  // outside the points: ignored
  EXPECT_EQ(spline.NodeAt(1), &node);
  EXPECT_EQ(spline.NodeAt(-1), nullptr);
  // Points are local to the road: (0, 0, 2) plus its position (10, 0, 0) gives (10, 0, 2). SetNode
  // moved the object there.
  EXPECT_LT(glm::distance(node.GetTransform().Position(), glm::vec3(10, 0, 2)), 1e-4f);

  SplineFollower& follower = world.Create("Marker").AddComponent<SplineFollower>();
  follower.SetSpline(&spline);
  follower.SetPercent(0.75f);
  // 0.75 of the length 4 is z = 3, again shifted by the road's x of 10.
  EXPECT_LT(glm::distance(follower.GetTransform().Position(), glm::vec3(10, 0, 3)), 0.01f);

  GameObject& pathObject = world.Create("Path");
  pathObject.AddComponent<MeshRenderer>();
  SplinePath& path = pathObject.AddComponent<SplinePath>();
  path.SetSpline(&spline);
  path.SetClip(0.5f);
  const Mesh& mesh = *path.GetMesh();
  ASSERT_FALSE(mesh.Vertices.empty());
  // Half of the length 4 ends the mesh at z = 2.
  EXPECT_NEAR(mesh.BoundsMax().z, 2.f, 0.01f) << "drawn up to the clip";
  EXPECT_NEAR(mesh.BoundsMin().z, 0.f, 0.01f);
  path.SetClip(0.f);
  EXPECT_TRUE(path.GetMesh()->Indices.empty());
}
