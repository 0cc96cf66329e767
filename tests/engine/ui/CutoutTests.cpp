/*
 * Checks the dimming overlay with holes at two levels. The geometry tests build a mesh directly
 * and probe it with sample points or inspect its vertices, comparing with
 * CutoutGeometry::InsideHole. The overlay test places a hole around a UI element and uses raycasts
 * to see which element receives a touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.hpp"
#include "engine/ui/CutoutGeometry.hpp"
#include "engine/ui/CutoutOverlay.hpp"
#include "engine/ui/Image.hpp"

using namespace mf;

namespace {

// How many of the mesh's triangles (fully covered ones only) hold the point.
int Covering(const CutoutMesh& mesh, glm::vec2 p) {
  // Twice the signed area of a triangle; the sign tells on which side of the line a-b the point c
  // lies.
  auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  int count = 0;
  for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
    uint32_t ia = mesh.Indices[i], ib = mesh.Indices[i + 1], ic = mesh.Indices[i + 2];
    // One vertex below full coverage is enough to mark a triangle as part of a soft edge.
    if (mesh.Coverage[ia] < 1.f || mesh.Coverage[ib] < 1.f || mesh.Coverage[ic] < 1.f) continue;
    glm::vec2 a = mesh.Points[ia], b = mesh.Points[ib], c = mesh.Points[ic];
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    // The point is inside when the three signs do not conflict, which accepts either winding. A
    // point on a shared edge counts for both triangles, so sample points must keep off such edges.
    if (!(neg && pos)) ++count;
  }
  return count;
}

CutoutHole Box(float x, float y, float w, float h, float radius = 0.f) {
  return {{{x, y}, {w, h}}, SpriteShape::RoundedRectangle, radius};
}
// `d` is the diameter, and (x, y) is the corner of the bounding square, not the centre.
CutoutHole Round(float x, float y, float d) { return {{{x, y}, {d, d}}, SpriteShape::Circle, 0.f}; }

}  // namespace

// Every point of the area outside the holes is covered exactly once and none inside them:
// no gaps, no double-dimmed overlaps, whatever the holes' arrangement.
TEST(CutoutGeometryTest, CoversTheAreaOutsideTheHolesExactlyOnce) {
  const UIRect area{{0, 0}, {400, 600}};
  struct Case {
    const char* Name;
    std::vector<CutoutHole> Holes;
    std::vector<CutoutHole> Expected;  // the holes as cut out (after merging)
  };
  // Merged holes become their common box: 50 to 150 and 100 to 200 give 50 to 200, a size of 150.
  // The pinwheel's four boxes only touch, yet they enclose the square from 100 to 200 and are
  // expected as one 300 x 300 hole, with that middle cleared too. Holes that merely touch side by
  // side stay separate.
  const std::vector<Case> cases = {
      {"no hole", {}, {}},
      {"one rounded hole", {Box(100, 200, 200, 150, 30)}, {Box(100, 200, 200, 150, 30)}},
      {"one circle", {Round(50, 50, 120)}, {Round(50, 50, 120)}},
      {"two side by side", {Box(20, 100, 100, 100, 10), Round(250, 300, 100)},
       {Box(20, 100, 100, 100, 10), Round(250, 300, 100)}},
      {"two touching", {Box(20, 100, 100, 100), Box(120, 100, 100, 100)},
       {Box(20, 100, 100, 100), Box(120, 100, 100, 100)}},
      {"overlapping holes merge into their box", {Box(50, 50, 100, 100), Box(100, 100, 100, 100)},
       {Box(50, 50, 150, 150)}},
      {"a pinwheel no straight cut parts",
       {Box(0, 0, 200, 100), Box(200, 0, 100, 200), Box(100, 200, 200, 100), Box(0, 100, 100, 200)},
       {Box(0, 0, 300, 300)}},
      {"past the area's edge", {Box(300, 500, 200, 200, 40)}, {Box(300, 500, 200, 200, 40)}},
      {"wholly outside", {Box(500, 700, 50, 50)}, {}},
      {"covering the area", {Box(-10, -10, 420, 620)}, {Box(-10, -10, 420, 620)}},
      {"empty and broken holes are ignored", {Box(10, 10, 0, 50), Box(10, 10, -5, 5)}, {}},
  };
  // Shared by all cases, so triangles left over from an earlier Build would show up as points
  // covered twice.
  CutoutMesh mesh;
  for (const Case& c : cases) {
    CutoutGeometry::Build(area, c.Holes, 0.f, 8, mesh);
    int wrong = 0;
    // 37 columns by 55 rows, 2035 points. Misses are counted and checked once per case, so a
    // broken shape gives one failure instead of hundreds.
    for (float y = 3.77f; y < area.Size.y; y += 10.97f)
      for (float x = 2.31f; x < area.Size.x; x += 10.93f) {
        glm::vec2 p{x, y};
        int want = CutoutGeometry::InsideHole(p, c.Expected) ? 0 : 1;
        // Odd steps keep the points off the slices' shared edges. The polygonal arcs differ
        // from the true curve by a sliver: skip points on it.
        bool nearEdge = false;
        // A point is near an edge when a neighbour 1.5 away in any of the four directions falls on
        // the other side of a hole's outline.
        for (glm::vec2 d : {glm::vec2(1.5f, 0), glm::vec2(-1.5f, 0), glm::vec2(0, 1.5f), glm::vec2(0, -1.5f)})
          nearEdge = nearEdge || CutoutGeometry::InsideHole(p + d, c.Expected) != (want == 0);
        if (!nearEdge && Covering(mesh, p) != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.Name;
  }
}

TEST(CutoutGeometryTest, SoftEdgeFadesInsideTheHoleOnly) {
  const UIRect area{{0, 0}, {400, 600}};
  // The box spans x from 350 to 450 and so crosses the area's right border at 400.
  const std::vector<CutoutHole> holes{Round(100, 100, 200), Box(350, 500, 100, 100)};
  CutoutMesh mesh;
  CutoutGeometry::Build(area, holes, 2.f, 8, mesh);
  int clear = 0;
  for (size_t i = 0; i < mesh.Points.size(); ++i) {
    if (mesh.Coverage[i] > 0.f) continue;
    ++clear;
    // Vertices with no coverage must lie within a hole, so the fade eats into the opening and the
    // surroundings stay fully dimmed right up to the outline.
    EXPECT_TRUE(CutoutGeometry::InsideHole(mesh.Points[i], holes)) << "clear point " << i << " outside the holes";
  }
  // Guards against passing for lack of any clear vertices.
  EXPECT_GT(clear, 8);
  // The box running past the top-right corner gets no fading strip along the area's border.
  for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3)
    for (size_t k = 0; k < 3; ++k) {
      glm::vec2 p = mesh.Points[mesh.Indices[i + k]];
      if (mesh.Coverage[mesh.Indices[i + k]] == 0.f) {
        EXPECT_LT(p.x, 399.f) << "a soft edge on the area's border";
      }
    }
}

namespace {
// An empty subclass gives these tests their own suite name while keeping the UI fixture.
class CutoutOverlayTest : public test::UiTest {};
}  // namespace

TEST_F(CutoutOverlayTest, HolesPlacedFromElementsLetTouchesThrough) {
  GameObject& canvas = MakeCanvas();
  GameObject& target = MakeBox(canvas, "target", {200, -300}, {160, 120});
  target.AddComponent<Image>();
  // Created after the target, so it lies on top and takes the touch wherever no hole lets it
  // through.
  GameObject& dim = MakeElement(canvas, "dim", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& overlay = dim.AddComponent<CutoutOverlay>();
  // The last argument, 10, is the padding on each side, so 160 x 120 grows to 180 x 140. The
  // hole's corner is the target's centre minus half its size minus the padding: (110, -370).
  ASSERT_TRUE(overlay.AddHoleAroundElement(RectTransform::Of(target), SpriteShape::RoundedRectangle, 20, 10));
  ASSERT_EQ(overlay.Holes().size(), 1u);
  // The overlay stretches over the 1080 x 1920 canvas with its pivot at the centre.
  UIRect hole = overlay.Holes()[0].Rect;
  EXPECT_TRUE(test::Near(hole.Min, {200 - 80 - 10, -300 - 60 - 10}, 0.05f));
  EXPECT_TRUE(test::Near(hole.Size, {180, 140}, 0.05f));

  glm::vec2 inside = CenterOf(target), outside = CenterOf(target) + glm::vec2(0, -150);
  EXPECT_EQ(UISystem::Get().Raycast(inside), &target) << "the hole shows the element under it";
  EXPECT_EQ(UISystem::Get().Raycast(outside), &dim);
  overlay.SetCutoutEnabled(false);
  EXPECT_EQ(UISystem::Get().Raycast(inside), &dim) << "with the cut-out off the overlay covers all";

  EXPECT_FALSE(overlay.AddHoleAroundScreenRect({{10, 10}, {0, 40}}, SpriteShape::Circle, 0))
      << "an empty rectangle adds no hole";
  // The refused rectangle left the list alone, and switching the cut-out off did not drop the hole
  // already there.
  EXPECT_EQ(overlay.Holes().size(), 1u);
}
