// The level scene as the window and the simulator build it, played headless.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/scenes/LevelScene.hpp"
#include "game/sim/SimRunner.hpp"
#include "game/ui/UIGoals.hpp"
#include "game/ui/UIMovesTracker.hpp"
#include "game/uikit/UIManager.hpp"

using namespace mf;

TEST(LevelSceneTest, PlaysTheLevelUnderItsActionCameraAndRecordsTheLoss) {
  SimRunner::OpenLoop();
  // A fixed number for the run keeps the level the same each time the test is played.
  SimRunner::ResetRun(3);
  const LevelFile file =
      LevelFile::Load(Resources::FilePath(Resources::Root(), "levels/Level 5"), ContentDatabase::Instance());
  World world;
  const LevelScene::Built built = LevelScene::Build(world, file);
  // These pointers are dereferenced below, so a scene with a missing part has to end the test
  // here.
  ASSERT_TRUE(built.LevelComponent && built.Field && built.Tracker && built.MainCamera && built.Result);
  // Building the scene also makes its level and its camera the ones that code elsewhere finds
  // through the static accessors.
  EXPECT_EQ(Level::Current(), built.LevelComponent);
  EXPECT_EQ(Camera::Main(), built.MainCamera);
  ASSERT_TRUE(SimRunner::RunUntil([&] { return built.Field->GridAppeared(); }, 30.0));

  const Transform& camera = built.MainCamera->GetTransform();
  const Transform& mark = built.LevelComponent->APCameraLocation()->GetTransform();
  // Position and viewing direction are compared with the level's own camera mark, with a small
  // tolerance for rounding.
  EXPECT_LT(glm::distance(camera.Position(), mark.Position()), 1e-4f);
  EXPECT_LT(glm::distance(camera.Forward(), mark.Forward()), 1e-4f);
  EXPECT_TRUE(built.MainCamera->IsOrthographic());
  EXPECT_GE(built.MainCamera->OrthographicSize, file.OrthographicCameraSize) << "widened to fit, never narrowed";
  EXPECT_EQ(built.Hud.Manager->CurrentState(), UIState::ActionPhase);
  EXPECT_TRUE(built.Hud.Goals->IsShown());
  EXPECT_TRUE(built.Hud.Moves->IsShown());
  EXPECT_EQ(built.Tracker->MovesLeft(), file.Moves);
  // Both flags start out false, so the loss seen later must come from the moves spent below.
  EXPECT_FALSE(built.Result->Finished || built.Result->Lost);

  // Spend the budget as turns would: the loss is heard at once, the finish after the
  // defeat animation and the lose screen's delay.
  for (int i = 0; i < file.Moves; ++i) built.LevelComponent->EmulateMovement();
  // No frame has run since the last move was spent, so the loss is recorded within that call.
  EXPECT_TRUE(built.Result->Lost);
  // Taps have to be shut out already, because the defeat still has its animation and delay to
  // play.
  EXPECT_TRUE(built.Field->ControlsLocked());
  // Finished needs the clock to run, unlike Lost, and has to come within 10 s.
  EXPECT_TRUE(SimRunner::RunUntil([&] { return built.Result->Finished; }, 10.0));
  // Finished alone does not tell how the level ended, so the outcome is checked separately.
  EXPECT_FALSE(built.Result->Won);
}
