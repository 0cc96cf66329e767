// The panel drawn with Dear ImGui in a real window: a click on its open button opens it,
// and a click inside it reaches the control under the pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/platform/Window.hpp"
#include "engine/ui/UIFrameHooks.hpp"
#include "game/cheats/EzCheats.hpp"
#include "game/cheats/EzCheatsView.hpp"

using namespace mf;

namespace {

const bool kDriverLeaksIgnored = setenv("ASAN_OPTIONS", "detect_leaks=0", 0) == 0;

class CheatsViewWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run (make test does)";
    (void)kDriverLeaksIgnored;
    MainLoop::ClearHooks();
    EngineContext::Reset();
    UIFrameHooks::Install();
  }
  void TearDown() override {
    MainLoop::Close();
    UIFrameHooks::Uninstall();
    MainLoop::ClearHooks();
    world.Clear();
    EngineContext::Reset();
  }
  // A press and release of the left button at a window point, over a few frames.
  static void Click(int x, int y) {
    SDL_Window* window = MainLoop::GetWindow()->Handle();
    SDL_WarpMouseInWindow(window, x, y);
    for (int i = 0; i < 3; ++i) MainLoop::RunFrame();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(window);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
      for (int i = 0; i < 2; ++i) MainLoop::RunFrame();
    }
    MainLoop::RunFrame();
  }
  World world;
};

}  // namespace

TEST_F(CheatsViewWindowTest, ClicksOpenThePanelAndPressItsButtons) {
  GameObject& go = world.Create("EzCheats");
  EzCheats& panel = go.AddComponent<EzCheats>();
  go.AddComponent<EzCheatsView>().SetPanel(&panel);
  int restarts = 0;
  panel.AddStaticTab().Button("Restart", [&] { ++restarts; });
  LoopOptions options;
  options.Vsync = false;
  ASSERT_TRUE(MainLoop::Open(options));
  for (int i = 0; i < 3; ++i) MainLoop::RunFrame();

  // The open button sits at the left edge, 42 % down the 960-pixel-high window.
  Click(20, 414);
  ASSERT_TRUE(panel.IsOpen()) << "the open button opened the panel";
  // The panel's first row, under its title bar, holds the static area's button.
  Click(60, 100);
  EXPECT_EQ(restarts, 1);
}
