/*
 * Opens a real window through MainLoop, draws a small canvas for a few frames and compares single
 * pixels of the last frame with expected colours. Each test builds its scene in _world, installs
 * the UI hooks, adds a read-back hook to the overlay stage, then opens the loop and runs it to its
 * frame limit. The hook copies the framebuffer into a Frame local to the test, and the pixel
 * checks wait until the loop has ended. Hooks and engine context are shared by the process, so the
 * fixture resets them before and after a test.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/time/Clock.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CutoutOverlay.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFrameHooks.hpp"
#include "engine/ui/UIRenderer.hpp"
#include "engine/ui/UISystem.hpp"

using namespace mf;

namespace {

struct Frame {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;  // bottom row first, as GL reads it
  // Flips the row, since tests count y from the top: in a 960 high frame y 0 reads row 959.
  // Nothing checks bounds, so the pixels must have been read and the point must lie inside the
  // frame.
  glm::ivec3 At(int x, int yFromTop) const {
    size_t i = (static_cast<size_t>(Height - 1 - yFromTop) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4;
    return {Rgba[i], Rgba[i + 1], Rgba[i + 2]};
  }
};

// Every channel must be within the tolerance. Half intensity is 127.5, which may be stored as 127
// or 128, so exact equality would be too strict.
bool Close(glm::ivec3 a, glm::ivec3 b, int tolerance = 6) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(tolerance)));
}

class UiWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip here leaves out the test body, but gtest still calls TearDown, which then closes a
    // loop that was never opened.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run (make test does)";
    MainLoop::ClearHooks();
    EngineContext::Reset();
  }
  // The read-back hook refers to locals of the test body that are gone by now, so no frame may run
  // before the hooks are cleared.
  void TearDown() override {
    MainLoop::Close();
    UIFrameHooks::Uninstall();
    MainLoop::ClearHooks();
    _world.Clear();
    EngineContext::Reset();
  }
  World _world;
};

}  // namespace

TEST_F(UiWindowTest, DrawsRoundedImageLabelAndOverlayToTheScreen) {
  GameObject& canvasObject = _world.Create("Canvas");
  canvasObject.AddComponent<Canvas>();
  // 600 x 400 units at the centre: 300 x 200 pixels at the default 540 x 960 window.
  GameObject& card = _world.Create("Card", &canvasObject.GetTransform());
  RectTransform::Of(card).SetSizeDelta({600, 400});
  auto& image = card.AddComponent<Image>();
  image.SetColor({1.f, 0.5f, 0.f, 1.f});
  image.SetSprite(Sprite::RoundedRect(120));
  GameObject& title = _world.Create("Title", &card.GetTransform());
  RectTransform::Of(title).SetSizeDelta({600, 120});
  // Positive y is up: 100 units lift the title 50 pixels, from the card's centre at 480 to 430.
  // Its 120 units of height then cover y 400 to 460.
  RectTransform::Of(title).SetAnchoredPosition({0, 100});
  auto& label = title.AddComponent<Label>();
  label.SetText("Mintfall 128");
  label.SetFontSize(80);

  UIFrameHooks::Install();
  int overlayCalls = 0;
  Subscription overlay = UIRenderer::Get().Overlay.Subscribe([&] {
    ++overlayCalls;
    ImGui::SetNextWindowPos(ImVec2(10, 10));
    ImGui::SetNextWindowSize(ImVec2(120, 60));
    ImGui::Begin("Cheats");
    ImGui::Text("panel");
    ImGui::End();
  });
  Frame frame;
  MainLoop::AddHook(
      FrameStage::RenderOverlay,
      [&](const FrameInfo& info) {
        if (!info.LastFrame) return;
        frame.Width = info.DrawableWidth;
        frame.Height = info.DrawableHeight;
        frame.Rgba.resize(static_cast<size_t>(frame.Width * frame.Height) * 4);
        // At expects rows without padding, which an alignment of 1 guarantees for a frame of any
        // width.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, frame.Width, frame.Height, GL_RGBA, GL_UNSIGNED_BYTE, frame.Rgba.data());
      },
      UIFrameHooks::FrameEndOrder + 1);

  LoopOptions options;
  options.MaxFrames = 3;
  options.Vsync = false;
  ASSERT_TRUE(MainLoop::Open(options));
  ASSERT_TRUE(UIRenderer::Get().IsReady());
  while (MainLoop::RunFrame()) {
  }
  // Width stays 0 if no last frame was captured, so this stops the test before At indexes an empty
  // buffer.
  ASSERT_EQ(frame.Width, 540);
  ASSERT_EQ(frame.Height, 960);
  EXPECT_EQ(overlayCalls, 3);

  const glm::ivec3 orange{255, 128, 0}, black{0, 0, 0};
  // The card spans x 120..420, y 380..580 on the screen.
  EXPECT_TRUE(Close(frame.At(270, 560), orange)) << "inside the card, below the title";
  EXPECT_TRUE(Close(frame.At(125, 480), orange)) << "the straight part of the left edge";
  // This point is two pixels inside the card's corner at (120, 380), so a square corner would show
  // orange here.
  EXPECT_TRUE(Close(frame.At(122, 382), black)) << "the rounded corner leaves the background";
  EXPECT_TRUE(Close(frame.At(60, 900), black)) << "outside the card";

  // The title's glyphs: light ink over orange inside the label's band (y 400..460).
  std::set<int> shades;
  int light = 0;
  for (int y = 400; y < 460; ++y)
    for (int x = 130; x < 410; ++x) {
      glm::ivec3 c = frame.At(x, y);
      shades.insert(c.r * 65536 + c.g * 256 + c.b);
      // The card's orange has green 128 and blue 0, so a pixel counts as light only where nearly
      // white ink covers it.
      if (c.g > 200 && c.b > 200) ++light;
    }
  EXPECT_GT(shades.size(), 10u) << "anti-aliased text, not a flat fill";
  EXPECT_GT(light, 200) << "white glyphs were drawn";

  // The ImGui window spans x 10 to 130 and y 10 to 70, clear of the card, so the canvas leaves
  // this point black.
  glm::ivec3 panel = frame.At(60, 40);
  EXPECT_FALSE(Close(panel, black)) << "the overlay's ImGui window is drawn";
}

TEST_F(UiWindowTest, CutoutOverlayDimsAllButItsHoles) {
  GameObject& canvasObject = _world.Create("Canvas");
  canvasObject.AddComponent<Canvas>();
  GameObject& ground = _world.Create("Ground", &canvasObject.GetTransform());
  RectTransform::Of(ground).Stretch();
  // White ground under half-opaque black gives about 128 per channel, so dimmed pixels and holes
  // are easy to tell apart.
  ground.AddComponent<Image>().SetColor(ColorWhite);
  GameObject& dim = _world.Create("Dim", &canvasObject.GetTransform());
  RectTransform::Of(dim).Stretch();
  auto& overlay = dim.AddComponent<CutoutOverlay>();
  overlay.SetColor({0.f, 0.f, 0.f, 0.5f});
  // Canvas units are twice the 540 x 960 window's pixels; local origin at the centre.
  overlay.AddHole({{{-200, -200}, {400, 400}}, SpriteShape::Circle, 0.f});
  // The first pair is the hole's lower left corner. x -400 to -100 becomes 270 - 200 = 70 to 220,
  // and y 500 to 700 becomes 480 - 250 = 230 up to 130.
  overlay.AddHole({{{-400, 500}, {300, 200}}, SpriteShape::RoundedRectangle, 60.f});

  UIFrameHooks::Install();
  Frame frame;
  MainLoop::AddHook(
      FrameStage::RenderOverlay,
      [&](const FrameInfo& info) {
        if (!info.LastFrame) return;
        frame.Width = info.DrawableWidth;
        frame.Height = info.DrawableHeight;
        frame.Rgba.resize(static_cast<size_t>(frame.Width * frame.Height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, frame.Width, frame.Height, GL_RGBA, GL_UNSIGNED_BYTE, frame.Rgba.data());
      },
      UIFrameHooks::FrameEndOrder + 1);
  LoopOptions options;
  options.MaxFrames = 2;
  options.Vsync = false;
  ASSERT_TRUE(MainLoop::Open(options));
  while (MainLoop::RunFrame()) {
  }
  ASSERT_EQ(frame.Width, 540);

  const glm::ivec3 white{255, 255, 255}, dimmed{128, 128, 128};
  // The circle: centre (270, 480), radius 100 pixels. The box: x 70..220, y 130..230.
  EXPECT_TRUE(Close(frame.At(270, 480), white)) << "the circle's centre";
  EXPECT_TRUE(Close(frame.At(270, 385), white)) << "just inside the circle's top";
  // The point is 75 pixels left of and 75 above the centre, a distance of about 106: outside the
  // radius of 100, yet inside the circle's bounding square.
  EXPECT_TRUE(Close(frame.At(195, 405), dimmed)) << "the square's corner outside the circle";
  EXPECT_TRUE(Close(frame.At(145, 180), white)) << "the rounded box";
  EXPECT_TRUE(Close(frame.At(72, 132), dimmed)) << "the box's rounded corner";
  for (glm::ivec2 p : {glm::ivec2(5, 5), glm::ivec2(530, 950), glm::ivec2(270, 300), glm::ivec2(400, 130)})
    EXPECT_TRUE(Close(frame.At(p.x, p.y), dimmed)) << p.x << ", " << p.y;
}
