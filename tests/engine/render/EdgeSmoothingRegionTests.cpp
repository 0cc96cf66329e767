// Where the edge smoothing pass works: the screen rectangle of the pieces, not the ground.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/EdgeSmoothingPass.hpp"

using namespace mf;

namespace {
// Clip space straight from the box's own x/y in [-1, 1]: a box maps onto the screen by its
// own coordinates, so the expected pixels are plain to read.
glm::mat4 Flat() { return glm::mat4(1.f); }
}  // namespace

TEST(EdgeSmoothingRegionTest, ThePiecesRectanglePlusTwoPixelsAndNothingForBackdrops) {
  using Rect = EdgeSmoothingPass::PixelRect;
  EdgeSmoothingPass pass;
  pass.BeginRegion(200, 100);
  EXPECT_TRUE(pass.Region().Empty()) << "nothing drawn: nothing to smooth";

  // A piece in the middle: x -0.5..0.5 -> pixels 50..150, y -0.5..0.5 -> 25..75.
  pass.AddBox(Flat(), {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.1f});
  EXPECT_EQ(pass.Region(), (Rect{48, 23, 152, 77}));
  // A ground under everything adds nothing, nor does a box behind the camera.
  pass.AddBox(Flat(), {-3.f, -3.f, 0.f}, {3.f, 3.f, 0.f});
  glm::mat4 behind = Flat();
  behind[3][3] = -1.f;  // w < 0 for every corner
  pass.AddBox(behind, {-0.9f, -0.9f, 0.f}, {-0.8f, -0.8f, 0.f});
  EXPECT_EQ(pass.Region(), (Rect{48, 23, 152, 77}));
  // A second piece at the bottom-left corner grows it, clipped to the screen.
  pass.AddBox(Flat(), {-1.2f, -1.2f, 0.f}, {-0.9f, -0.9f, 0.f});
  EXPECT_EQ(pass.Region(), (Rect{0, 0, 152, 77}));
  // A piece wholly off screen adds nothing.
  pass.AddBox(Flat(), {1.5f, 1.5f, 0.f}, {2.f, 2.f, 0.f});
  EXPECT_EQ(pass.Region(), (Rect{0, 0, 152, 77}));

  pass.BeginRegion(200, 100);
  EXPECT_TRUE(pass.Region().Empty()) << "each frame starts afresh";
}
