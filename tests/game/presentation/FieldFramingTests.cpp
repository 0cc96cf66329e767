// The field of every shipped level fits every screen shape between the play HUD's bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/FrameDriver.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/presentation/FieldFraming.hpp"
#include "game/presentation/PlayScreenLayout.hpp"
#include "game/scenes/LevelScene.hpp"

using namespace mf;

namespace {

void Frame(World& world) {
  FrameDriver::Step(world);
}

struct Extent {
  float Left = 1e9f, Top = 1e9f, Right = -1e9f, Bottom = -1e9f;
};

// Every drawn piece of the field (tiles, coins, obstacles), corner by corner of its mesh,
// as the camera shows it in pixels.
Extent OnScreen(const Camera& camera, const PlayingField& field) {
  Extent e;
  for (const MeshRenderer* r : field.Owner().GetComponentsInChildren<MeshRenderer>()) {
    if (!r->GetMesh() || !r->Enabled()) continue;
    const glm::vec3 lo = r->GetMesh()->BoundsMin(), hi = r->GetMesh()->BoundsMax();
    const glm::mat4 world = r->GetTransform().LocalToWorld();
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
      const glm::vec3 p = camera.WorldToScreenPoint(glm::vec3(world * glm::vec4(corner, 1.f)));
      e.Left = std::min(e.Left, p.x);
      e.Right = std::max(e.Right, p.x);
      e.Top = std::min(e.Top, p.y);
      e.Bottom = std::max(e.Bottom, p.y);
    }
  }
  return e;
}

}  // namespace

TEST(FieldFramingTest, EveryShippedFieldLiesInsideTheFreePartOfEveryScreen) {
  FieldPieces::RegisterTemplates();
  const struct { int W, H; } screens[] = {{540, 960}, {540, 1170}, {360, 800}, {768, 1024}, {960, 540}, {405, 945}};
  const auto levels = Resources::List(Resources::Root(), "levels");
  ASSERT_FALSE(levels.empty());
  for (const std::string& path : levels) {
    const LevelFile file = LevelFile::Load(Resources::FilePath(Resources::Root(), path), ContentDatabase::Instance());
    for (const auto& s : screens) {
      SCOPED_TRACE(path + " at " + std::to_string(s.W) + "x" + std::to_string(s.H));
      Scheduler::Get().Clear();
      TweenManager::Get().Clear();
      Time::Reset();
      Random::Seed(7);
      Camera::SetScreenSize(s.W, s.H);
      UISystem::Get().SetScreenSize({s.W, s.H});
      {
        World world;
        const LevelScene::Built built = LevelScene::Build(world, file, LevelScene::Interface::Bare);
        for (int i = 0; i < 240; ++i) Frame(world);
        ASSERT_TRUE(built.Field->GridAppeared());
        EXPECT_GE(built.MainCamera->OrthographicSize, file.OrthographicCameraSize) << "never narrower than authored";

        const Extent e = OnScreen(*built.MainCamera, *built.Field);
        const float scale = std::min(s.W / 1080.f, s.H / 1920.f);
        const float side = 0.02f * static_cast<float>(s.W);
        EXPECT_GE(e.Left, side);
        EXPECT_LE(e.Right, s.W - side);
        EXPECT_GE(e.Top, PlayScreenLayout::TopPanelsBottom * scale) << "under the goals and moves panels";
        EXPECT_LE(e.Bottom, s.H - PlayScreenLayout::BoosterPanelTop * scale) << "over the booster panel";
        // Centred in the band between them: as much air above the field as under it.
        const FieldFraming::Area band = FieldFraming::FreeArea(s.W, s.H);
        const float slack = 0.04f * (band.Bottom - band.Top);
        EXPECT_NEAR((e.Top + e.Bottom) * 0.5f, (band.Top + band.Bottom) * 0.5f, slack) << "centred in the band";
        EXPECT_NEAR((e.Left + e.Right) * 0.5f, s.W * 0.5f, 0.04f * s.W) << "centred across the screen";
        Scheduler::Get().Clear();
        TweenManager::Get().Clear();
      }
    }
  }
}

TEST(FieldFramingTest, TheAuthoredSizeStaysWhenTheFieldAlreadyFits) {
  // A camera looking straight down at a 2 x 2 patch: any roomy screen keeps size 5, a
  // very narrow one must widen until the patch's sides clear the margins.
  const glm::mat4 view = glm::mat4(1.f);
  const std::vector<glm::vec3> points{{-1.f, -1.f, 0.f}, {1.f, 1.f, 0.f}};
  const FieldFraming::Area roomy{0.f, 0.f, 1000.f, 1000.f};
  EXPECT_FLOAT_EQ(FieldFraming::NeededSize(view, points, 5.f, 1000, 1000, roomy), 5.f);
  // 100 pixels wide, 1000 tall, 10 pixels of margin: half-width of room 40 px must hold
  // 1 unit, at 500 / S px per unit -> S = 12.5.
  const FieldFraming::Area narrow{10.f, 0.f, 90.f, 1000.f};
  EXPECT_FLOAT_EQ(FieldFraming::NeededSize(view, points, 5.f, 100, 1000, narrow), 12.5f);
  // A band with no room at all asks for nothing on that side instead of an endless view.
  const FieldFraming::Area closed{50.f, 0.f, 50.f, 1000.f};
  EXPECT_FLOAT_EQ(FieldFraming::NeededSize(view, points, 5.f, 100, 1000, closed), 5.f);
}

TEST(FieldFramingTest, TheFieldIsCentredInTheFreeBandOffTheScreensMiddle) {
  // The 2 x 2 patch straight ahead, a 1000 x 1000 screen whose free band runs from 300 to
  // 900 px down and 100 to 700 px across: the view keeps size 5 (100 px per unit) and
  // slides so that the patch's centre lands on the band's centre (400, 600).
  const glm::mat4 view = glm::mat4(1.f);
  const std::vector<glm::vec3> points{{-1.f, -1.f, 0.f}, {1.f, 1.f, 0.f}};
  const FieldFraming::Area band{100.f, 300.f, 700.f, 900.f};
  const FieldFraming::Framing f = FieldFraming::Fit(view, points, 5.f, 1000, 1000, band);
  EXPECT_FLOAT_EQ(f.Size, 5.f);
  // The window slides right and up by a unit: the patch shows 100 px left of the middle
  // and 100 px under it.
  EXPECT_FLOAT_EQ(f.Offset.x, 1.f);
  EXPECT_FLOAT_EQ(f.Offset.y, 1.f);

  Camera::SetScreenSize(1000, 1000);
  World world;
  Camera& camera = world.Create("Camera").AddComponent<Camera>();
  camera.Mode = Projection::Orthographic;
  camera.OrthographicSize = f.Size;
  camera.OrthographicOffset = f.Offset;
  const glm::vec3 centre = camera.WorldToScreenPoint({0.f, 0.f, 10.f});
  EXPECT_NEAR(centre.x, 400.f, 1e-3f);
  EXPECT_NEAR(centre.y, 600.f, 1e-3f);
  const glm::vec3 back = camera.ScreenToWorldPoint({400.f, 600.f, 10.f});
  EXPECT_NEAR(back.x, 0.f, 1e-4f) << "taps land where the slid view shows";
  EXPECT_NEAR(back.y, 0.f, 1e-4f);

  // A tall extent sets the size by the band's height alone: 4 units in 600 px.
  const std::vector<glm::vec3> tall{{-0.5f, -2.f, 0.f}, {0.5f, 2.f, 0.f}};
  EXPECT_FLOAT_EQ(FieldFraming::NeededSize(view, tall, 1.f, 1000, 1000, band), 4.f * 500.f / 600.f);
}
