/*
 * Checks the camera's mapping between world, screen and clip space in both projections, and how
 * the main camera is chosen. The fixture fixes a 540 by 960 screen, and MakeCamera places a camera
 * in the test's world. Expected values follow from that screen, the camera's distance and an
 * orthographic size of 5.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"

using namespace mf;

namespace {
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }
}  // namespace

// GoogleTest builds a new fixture for each test, so each starts with its own empty world.
class CameraTest : public ::testing::Test {
protected:
  // The screen size is static, shared by all cameras, so it is set before each test.
  void SetUp() override { Camera::SetScreenSize(540, 960); }
  World world;
  Camera& MakeCamera(Projection mode, glm::vec3 position, glm::vec3 target) {
    auto& go = world.Create("camera");
    go.GetTransform().SetPosition(position);
    go.GetTransform().LookAt(target);
    auto& cam = go.AddComponent<Camera>();
    cam.Mode = mode;
    cam.OrthographicSize = 5.f;
    return cam;
  }
};

TEST_F(CameraTest, ScreenPointsRoundTripAndFollowTopLeftOrigin) {
  for (Projection mode : {Projection::Perspective, Projection::Orthographic}) {
    SCOPED_TRACE(mode == Projection::Perspective ? "perspective" : "orthographic");
    Camera& cam = MakeCamera(mode, {0, 0, -10}, {0, 0, 0});
    glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 0});
    // The middle of 540 by 960 is (270, 480); z is the distance in front of the camera, 10 from z
    // = -10 to the origin.
    EXPECT_TRUE(Near(centre, {270, 480, 10}));
    // +X is right on screen, +Y is up (smaller screen y).
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}).x, centre.x);
    EXPECT_LT(cam.WorldToScreenPoint({0, 1, 0}).y, centre.y);
    glm::vec3 topLeft = cam.ScreenToWorldPoint({0, 0, 10});
    EXPECT_LT(topLeft.x, 0.f);
    EXPECT_GT(topLeft.y, 0.f);
    // The points lie at different depths, so the round trip must carry depth in z as well as the
    // pixel.
    for (glm::vec3 p : {glm::vec3(2, -3, 4), glm::vec3(-1.5f, 2.5f, 0), glm::vec3(0.3f, 0.1f, 25)}) {
      glm::vec3 s = cam.WorldToScreenPoint(p);
      EXPECT_TRUE(Near(cam.ScreenToWorldPoint(s), p, 2e-3f));
      Ray r = cam.ScreenPointToRay(glm::vec2(s));
      EXPECT_NEAR(glm::length(r.Direction), 1.f, 1e-5f);
      glm::vec3 toP = p - r.Origin;
      // With a direction of length 1, the cross product's length is the distance from the point to
      // the ray's line. The dot product below then rules out a ray pointing away from it.
      EXPECT_LT(glm::length(glm::cross(toP, r.Direction)), 2e-3f) << "the ray passes through the point";
      EXPECT_GT(glm::dot(toP, r.Direction), 0.f);
    }
    // Removes this camera before the loop makes one for the next projection.
    world.Destroy(&cam.Owner());
    world.FlushDestroyed();
  }
}

TEST_F(CameraTest, ProjectionMatchesSizeAndFieldOfView) {
  Camera& ortho = MakeCamera(Projection::Orthographic, {0, 0, -10}, {0, 0, 0});
  // Orthographic size is half the visible height.
  EXPECT_NEAR(ortho.WorldToScreenPoint({0, 5, 0}).y, 0.f, 1e-2f);
  // Half the visible width is 5 * 540 / 960 = 2.8125, which lands on the right edge.
  EXPECT_NEAR(ortho.WorldToScreenPoint({5 * 540.f / 960.f, 0, 0}).x, 540.f, 1e-2f);
  Camera& persp = MakeCamera(Projection::Perspective, {0, 0, -10}, {0, 0, 0});
  persp.FieldOfView = 90.f;
  // The field of view is vertical: at 90 degrees and distance 10, half the height is 10 * tan(45)
  // = 10, so y = 10 meets the top edge.
  EXPECT_NEAR(persp.WorldToScreenPoint({0, 10, 0}).y, 0.f, 1e-2f);
  // A tilted camera looking down: farther points (larger z) appear higher on screen.
  Camera& down = MakeCamera(Projection::Perspective, {0, 10, -6}, {0, 0, 0});
  EXPECT_LT(down.WorldToScreenPoint({0, 0, 3}).y, down.WorldToScreenPoint({0, 0, -3}).y);
  // Clip space is GL's: the near plane maps to -1, the far plane to +1.
  glm::vec4 nearClip = persp.ViewProjection() * glm::vec4(0, 0, -10 + persp.NearClip, 1);
  glm::vec4 farClip = persp.ViewProjection() * glm::vec4(0, 0, -10 + persp.FarClip, 1);
  // Dividing by w turns clip coordinates into the -1 to 1 range being checked.
  EXPECT_NEAR(nearClip.z / nearClip.w, -1.f, 1e-4f);
  EXPECT_NEAR(farClip.z / farClip.w, 1.f, 1e-4f);
}

TEST_F(CameraTest, MainCameraSlot) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& first = MakeCamera(Projection::Perspective, {}, {0, 0, 1});
  Camera& second = MakeCamera(Projection::Perspective, {}, {0, 0, 1});
  EXPECT_EQ(Camera::Main(), &first) << "without a chosen one, the first active camera";
  Camera::SetMain(&second);
  EXPECT_EQ(Camera::Main(), &second);
  world.Destroy(&second.Owner());
  world.FlushDestroyed();
  EXPECT_EQ(Camera::Main(), &first) << "a destroyed main camera reads as absent, never dangles";
  first.Owner().SetActive(false);
  // The first camera still exists, but an inactive one is not picked as the fallback.
  EXPECT_EQ(Camera::Main(), nullptr);
}
