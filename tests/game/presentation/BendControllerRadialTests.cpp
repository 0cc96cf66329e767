/*
 * Checks which shader globals the radial bend controller publishes and when it raises its keyword.
 * One test drives a single controller through two rounds: in the first, a loading screen holds the
 * switch-on back until it is destroyed; in the second, the request is withdrawn while a screen
 * still stands. Shader globals are shared static state, so they are reset before the world is
 * built.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Shader.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/presentation/BendControllerRadial.hpp"
#include "game/presentation/LoadingScreenDesign.hpp"
#include "game/presentation/SceneTransitionController.hpp"

using namespace mf;

TEST(BendControllerTest, PublishesTheGlobalsAndWaitsForTheLoadingScreenBeforeSwitchingOn) {
  Shader::ResetGlobals();
  World world;
  GameObject& origin = world.Create("Origin");
  origin.GetTransform().SetPosition({1.f, 2.f, 3.f});
  origin.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
  GameObject& go = world.Create("Bend");
  // The object stays inactive while the setters run, so the controller comes alive with its whole
  // setup in place.
  go.SetActive(false);
  auto& bend = go.AddComponent<BendControllerRadial>();
  bend.SetCurveOrigin(&origin.GetTransform());  // no reference direction: the origin's forward stands in
  bend.SetCurvature(500.f);
  bend.SetScales(2.f, 3.f);
  bend.SetBendOnAtStart(false);
  go.SetActive(true);
  SceneTransitionController& screen =
      SceneTransitionController::Create(world, LoadingScreenDesign::Load(ContentDatabase::Instance()), 1.2f);
  world.RunStarts();
  world.RunUpdates();

  // The curvature is published scaled down by 100000: 500 becomes 0.005.
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Curvature"), 0.005f);
  EXPECT_EQ(Shader::GetGlobalVector("_Scale"), glm::vec4(2.f, 0.f, 3.f, 0.f)) << "y is always 0";
  EXPECT_EQ(Shader::GetGlobalVector("_CurveOrigin"), glm::vec4(1.f, 2.f, 3.f, 0.f));
  // A yaw of 90 degrees turns the origin's forward from +z to +x, hence x near 1 and z near 0.
  const glm::vec4 reference = Shader::GetGlobalVector("_ReferenceDirection");
  EXPECT_NEAR(reference.x, 1.f, 1e-5f);
  EXPECT_NEAR(reference.z, 0.f, 1e-5f);

  bend.EnablePostSceneLoad();
  world.RunUpdates();
  EXPECT_FALSE(Shader::IsKeywordEnabled("BEND_ON")) << "the loading screen is still there";
  world.Destroy(&screen.Owner().GetTransform().Owner());
  world.FlushDestroyed();
  world.RunUpdates();
  EXPECT_TRUE(Shader::IsKeywordEnabled("BEND_ON"));

  // A level started while the switch-on still waits cancels it.
  bend.EnableBending(false);
  // A fresh screen is needed here, since without one the request below would have nothing to wait
  // for.
  SceneTransitionController::Create(world, LoadingScreenDesign::Load(ContentDatabase::Instance()), 1.2f);
  bend.EnablePostSceneLoad();
  bend.EnableBending(false);
  world.Clear();
  EXPECT_FALSE(Shader::IsKeywordEnabled("BEND_ON"));
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Curvature"), 0.f) << "a switched-off controller leaves the world flat";
}
