/*
 * Places colliders in a World, casts rays at them and checks the reported distance, point, normal
 * and object. A plain Raycast searches the current world, which a newly made World becomes, while
 * another overload names the world to search. Shapes follow their object's transform, and disabled
 * colliders, inactive objects and destroyed ones are passed over. The last test closes the loop
 * with Camera: it projects a tile to the screen and casts the ray back through that point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Camera.hpp"

using namespace mf;

namespace {
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }
}  // namespace

class PhysicsTest : public ::testing::Test {
protected:
  World world;
  GameObject& At(const char* name, glm::vec3 position) {
    auto& go = world.Create(name);
    go.GetTransform().SetPosition(position);
    return go;
  }
};

TEST_F(PhysicsTest, ShapesReportEntryPointNormalAndDistance) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    Ray ray;
    bool hit;
    float distance;
    glm::vec3 normal;
  };
  auto sphere = [](GameObject& go) { go.AddComponent<SphereCollider>().Radius = 1.f; };
  // Size is the full extent: from x = -5 to the face at -1 is 4, from y = 9 to the top at 2 is 7.
  auto box = [](GameObject& go) { go.AddComponent<BoxCollider>().Size = {2, 4, 2}; };
  auto capsuleY = [](GameObject& go) {
    auto& c = go.AddComponent<CapsuleCollider>();
    // Height includes the caps: the top lies at 1.5, so the ray from y = 9 goes 7.5, and the cap's
    // centre is at 1.5 - 0.5 = 1.
    c.Radius = 0.5f;
    c.SetHeight(3.f);
  };
  auto capsuleX = [](GameObject& go) {
    auto& c = go.AddComponent<CapsuleCollider>();
    c.Radius = 0.5f;
    c.Height = 3.f;
    c.Direction = Axis::X;
  };
  // Beyond the cap, the ray at 1.49 runs 0.49 above the cap's centre and meets it sqrt(0.25 -
  // 0.2401) = 0.0995 before z = 0; dividing both by the radius 0.5 gives the normal (0, 0.98,
  // -0.199). A ray that starts inside the sphere hits nothing, and distance is in world units even
  // if the direction is ten long.
  const Case cases[] = {
      {"sphere front", sphere, {{0, 0, -5}, {0, 0, 1}}, true, 4.f, {0, 0, -1}},
      {"sphere passes by", sphere, {{1.01f, 0, -5}, {0, 0, 1}}, false, 0, {}},
      {"sphere behind the origin", sphere, {{0, 0, 5}, {0, 0, 1}}, false, 0, {}},
      {"ray starting inside", sphere, {{0, 0, 0}, {0, 0, 1}}, false, 0, {}},
      {"box side", box, {{-5, 1.5f, 0}, {1, 0, 0}}, true, 4.f, {-1, 0, 0}},
      {"box top", box, {{0, 9, 0}, {0, -1, 0}}, true, 7.f, {0, 1, 0}},
      {"box misses above", box, {{-5, 2.1f, 0}, {1, 0, 0}}, false, 0, {}},
      {"capsule side", capsuleY, {{0, 0.9f, -5}, {0, 0, 1}}, true, 4.5f, {0, 0, -1}},
      {"capsule end cap", capsuleY, {{0, 9, 0}, {0, -1, 0}}, true, 7.5f, {0, 1, 0}},
      {"capsule beyond the cap", capsuleY, {{0, 1.49f, -5}, {0, 0, 1}}, true, 5.f - 0.0995f, {0, 0.98f, -0.199f}},
      {"capsule misses above", capsuleY, {{0, 1.6f, -5}, {0, 0, 1}}, false, 0, {}},
      {"capsule along x", capsuleX, {{-9, 0, 0}, {1, 0, 0}}, true, 7.5f, {-1, 0, 0}},
      {"unnormalised direction", sphere, {{0, 0, -5}, {0, 0, 10}}, true, 4.f, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& go = At(c.name, {0, 0, 0});
    c.add(go);
    RaycastHit hit;
    bool got = Physics::Raycast(c.ray, Physics::Infinity, &hit);
    ASSERT_EQ(got, c.hit);
    if (got) {
      EXPECT_NEAR(hit.Distance, c.distance, 2e-3f);
      EXPECT_TRUE(Near(hit.Normal, c.normal, 0.01f)) << hit.Normal.x << " " << hit.Normal.y << " " << hit.Normal.z;
      EXPECT_TRUE(Near(hit.Point, c.ray.Origin + glm::normalize(c.ray.Direction) * c.distance, 2e-3f));
      EXPECT_EQ(hit.Object.Get(), &go);
      EXPECT_EQ(hit.Collider.Get(), go.GetComponent<Collider>());
    }
    // All shapes stand at the origin, so each must be gone before the next row's ray.
    world.Destroy(&go);
    world.FlushDestroyed();
  }
}

TEST_F(PhysicsTest, CapsuleHeightFollowsSetter) {
  auto& c = At("slot", {0, 0, 0}).AddComponent<CapsuleCollider>();
  c.Radius = 0.4f;
  // Between the two tops: half of height 2 reaches 1, half of height 4 reaches 2.
  Ray high{{0, 1.8f, -5}, {0, 0, 1}};
  c.SetHeight(2.f);
  EXPECT_FALSE(Physics::Raycast(high));
  c.SetHeight(4.f);
  EXPECT_TRUE(Physics::Raycast(high));
}

TEST_F(PhysicsTest, TransformMovesRotatesAndStretchesShapes) {
  auto& go = At("box", {10, 0, 0});
  go.GetTransform().SetLocalEulerAngles({0, 90, 0});
  go.GetTransform().SetLocalScale({1, 1, 3});  // local z becomes world x after the turn
  // Left at its default size, a unit box: stretched to 3 along world x, it begins at 10 - 1.5 =
  // 8.5.
  go.AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {1, 0, 0}}, Physics::Infinity, &hit));
  EXPECT_NEAR(hit.Distance, 8.5f, 1e-3f);
  EXPECT_TRUE(Near(hit.Normal, {-1, 0, 0}));
  go.GetTransform().SetLocalScale({0, 0, 0});  // an object appearing from nothing
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {1, 0, 0}}));
}

TEST_F(PhysicsTest, NearestActiveColliderWithinRangeWins) {
  // Created first, so that order of creation alone would pick the wrong one.
  auto& far = At("far", {0, 0, 10});
  far.AddComponent<SphereCollider>();
  auto& near = At("near", {0, 0, 5});
  auto& nearCollider = near.AddComponent<SphereCollider>();
  Ray ray{{0, 0, 0}, {0, 0, 1}};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, 100.f, &hit));
  EXPECT_EQ(hit.Object.Get(), &near);
  EXPECT_FALSE(Physics::Raycast(ray, 4.4f)) << "beyond the maximum distance";
  nearCollider.SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(ray, 100.f, &hit));
  EXPECT_EQ(hit.Object.Get(), &far);
  far.SetActive(false);
  EXPECT_FALSE(Physics::Raycast(ray));
  // Active again, so that the last miss comes from the destruction and not from SetActive.
  far.SetActive(true);
  world.Destroy(&far);
  world.FlushDestroyed();
  EXPECT_FALSE(hit.Object) << "the hit's handles read absent once the object is gone";
  EXPECT_FALSE(Physics::Raycast(ray));
}

TEST_F(PhysicsTest, OtherWorldsAreNotHit) {
  At("here", {0, 0, 5}).AddComponent<SphereCollider>();
  World other;  // now the current world
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}));
  EXPECT_TRUE(Physics::Raycast(world, {{0, 0, 0}, {0, 0, 1}}));
}

// The field's taps: a ray from the camera through a tile's centre on screen finds that tile.
TEST_F(PhysicsTest, RayThroughTileCentreOnScreenHitsThatTile) {
  Camera::SetScreenSize(540, 960);
  std::vector<GameObject*> tiles;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 4; ++x) {
      // Offset rows, grid (x, y) -> world (x, 0, y).
      auto& tile = At("tile", {static_cast<float>(x) + (y % 2) * 0.5f, 0.f, static_cast<float>(y) * 0.87f});
      auto& c = tile.AddComponent<CapsuleCollider>();
      // Rows 0.87 apart with a half-step shift put neighbours about 1 from each other, so radius
      // 0.45 leaves gaps and no capsules overlap.
      c.Radius = 0.45f;
      c.SetHeight(1.f);
      tiles.push_back(&tile);
    }
  for (Projection mode : {Projection::Orthographic, Projection::Perspective}) {
    SCOPED_TRACE(mode == Projection::Orthographic ? "orthographic" : "perspective");
    auto& camGo = At("camera", {1.75f, 9.f, -4.f});
    camGo.GetTransform().LookAt({1.75f, 0.f, 1.8f});
    auto& cam = camGo.AddComponent<Camera>();
    cam.Mode = mode;
    cam.OrthographicSize = 4.f;
    for (GameObject* tile : tiles) {
      glm::vec3 screen = cam.WorldToScreenPoint(tile->GetTransform().Position());
      // Positive z means in front of the camera; behind it the screen point would not give a ray
      // to the tile.
      ASSERT_GT(screen.z, 0.f);
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(cam.ScreenPointToRay(glm::vec2(screen)), 100.f, &hit));
      EXPECT_EQ(hit.Object.Get(), tile);
    }
    world.Destroy(&camGo);
    world.FlushDestroyed();
  }
}
