/*
 * Runs the main loop with a real SDL window and OpenGL context, for what the headless tests cannot
 * show: the render stages, screenshots, window events, and the rest a still window takes. Tests
 * either call Run with a frame budget or open the loop and step it with RunFrame, pushing SDL
 * events in between. Hooks count drawn frames, which separates frames that were stepped from
 * frames that were rendered. Without a DISPLAY the tests are skipped. Some checks measure
 * wall-clock time, so their limits leave room for a slow machine.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/platform/FramePacer.hpp"
#include "engine/platform/LogCapture.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/platform/Window.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/Tweens.hpp"
#include "tests/engine/platform/ShownPixel.hpp"

using namespace mf;

// Sanitizer builds: the GL driver and D-Bus leak at exit, outside our code; the loop itself is
// leak-checked by the headless tests.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

class MainLoopWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run (make test does)";
    MainLoop::ClearHooks();
    EngineContext::Reset();
  }
  // gtest calls this even when SetUp skipped the test, so it must work with a loop that was not
  // opened.
  void TearDown() override {
    MainLoop::Close();
    MainLoop::ClearHooks();
  }
  static LoopOptions Windowed(int64_t frames) {
    LoopOptions o;
    o.MaxFrames = frames;
    // Without waiting for the display's refresh, the pace comes from the loop alone.
    o.Vsync = false;
    return o;
  }
  // Queues an event as if the window system had sent it; the next frame takes it from SDL's queue.
  // The second argument counts only for SDL_WINDOWEVENT and stays 0 otherwise.
  static void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  }
};

}  // namespace

TEST_F(MainLoopWindowTest, PortraitWindowWithCoreContextRunsTheRenderStages) {
  std::vector<std::string> log;
  for (auto [stage, name] : {std::pair{FrameStage::GlStartup, "GlStartup"},
                             {FrameStage::Render3D, "Render3D"},
                             {FrameStage::RenderUI, "RenderUI"},
                             {FrameStage::RenderOverlay, "RenderOverlay"},
                             {FrameStage::GlShutdown, "GlShutdown"}})
    MainLoop::AddHook(stage, [&log, label = name](const FrameInfo&) { log.push_back(label); });
  FrameInfo info;
  MainLoop::AddHook(FrameStage::EndFrame, [&](const FrameInfo& f) { info = f; });
  GLint major = 0, minor = 0, profile = 0;
  MainLoop::AddHook(FrameStage::GlStartup, [&](const FrameInfo&) {
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  });

  ASSERT_EQ(MainLoop::Run(Windowed(1)), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"GlStartup", "Render3D", "RenderUI", "RenderOverlay", "GlShutdown"}));
  EXPECT_TRUE(info.HasGl);
  EXPECT_EQ(info.DrawableWidth, 540);
  EXPECT_EQ(info.DrawableHeight, 960);
  // Joins the version into one number to compare: 3.3 gives 33 and 4.6 gives 46.
  EXPECT_GE(major * 10 + minor, 33) << "drivers may give a newer core context than the 3.3 asked for";
  EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
}

TEST_F(MainLoopWindowTest, ScreenshotIsTopDownPng) {
  std::string path = std::filesystem::temp_directory_path() / "mintfall-window-test.png";
  // A picture left by an earlier run would let the test pass without a new capture.
  std::filesystem::remove(path);
  // Top quarter red, the rest blue: a bottom-up capture would show blue on its first row.
  MainLoop::AddHook(FrameStage::Render3D, [](const FrameInfo& f) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // OpenGL counts rows from the bottom. At a height of 320 the red band starts at row 240 and is
    // 80 high, which is rows 0 to 79 of a top-down picture.
    glScissor(0, f.DrawableHeight * 3 / 4, f.DrawableWidth, f.DrawableHeight / 4);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor would otherwise stay on and confine the next frame's blue clear to the band.
    glDisable(GL_SCISSOR_TEST);
  });
  LoopOptions o = Windowed(3);
  o.Width = 200;
  o.Height = 320;
  o.ScreenshotPath = path;
  ASSERT_EQ(MainLoop::Run(o), 0);

  int w = 0, h = 0, channels = 0;
  // Asking for 3 channels fixes the layout at three bytes per pixel, whatever the file holds, and
  // the index sum below relies on it.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "no PNG at " << path;
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 320);
  auto at = [&](int x, int y) { return std::vector<int>(pixels + (y * w + x) * 3, pixels + (y * w + x) * 3 + 3); };
  EXPECT_EQ(at(5, 5), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(at(5, h - 5), (std::vector<int>{0, 0, 255}));
  stbi_image_free(pixels);
  std::filesystem::remove(path);
}

TEST_F(MainLoopWindowTest, UnwritableScreenshotFailsTheRun) {
  LogCapture log;
  LoopOptions o = Windowed(1);
  o.ScreenshotPath = "/nonexistent-folder/s.png";
  // The frame itself succeeds; it is the failed capture that turns the result into 1, with one
  // logged error naming the path.
  EXPECT_EQ(MainLoop::Run(o), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("/nonexistent-folder/s.png"));
}

TEST_F(MainLoopWindowTest, FocusLossAndMinimisePauseTheGameClock) {
  struct Step {
    Uint8 Event;
    bool Paused;
  };
  // Being minimised and lacking focus pause the clock separately. After both have happened,
  // RESTORED takes away only the first reason, so the clock stays paused until the focus returns.
  const Step steps[] = {{SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false},
                        {SDL_WINDOWEVENT_MINIMIZED, true},  {SDL_WINDOWEVENT_FOCUS_LOST, true},
                        {SDL_WINDOWEVENT_RESTORED, true},   {SDL_WINDOWEVENT_FOCUS_GAINED, false}};
  ASSERT_TRUE(MainLoop::Open(Windowed(-1)));
  MainLoop::RunFrame();
  for (const Step& s : steps) {
    Push(SDL_WINDOWEVENT, s.Event);
    double before = Time::GameTime(), realBefore = Time::RealTime();
    // Makes sure some real time passes, so that an unpaused clock visibly moves and the real clock
    // can be seen to run on.
    SDL_Delay(2);
    MainLoop::RunFrame();
    EXPECT_EQ(Time::Paused(), s.Paused) << int(s.Event);
    EXPECT_EQ(Time::GameTime() == before, s.Paused) << int(s.Event);
    EXPECT_GT(Time::RealTime(), realBefore) << "real time never stops";
  }
}

TEST_F(MainLoopWindowTest, F11TogglesFullscreenAndQuitEventEndsTheLoop) {
  int events = 0;
  MainLoop::AddEventHook([&](const SDL_Event& e) { events += e.type == SDL_KEYDOWN; });
  ASSERT_TRUE(MainLoop::Open(Windowed(-1)));
  ASSERT_FALSE(MainLoop::GetWindow()->IsFullscreen());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // The same event is pushed twice below; each key-down toggles once, with no key-up needed in
  // between.
  key.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&key);
  EXPECT_TRUE(MainLoop::RunFrame());
  EXPECT_TRUE(MainLoop::GetWindow()->IsFullscreen());
  EXPECT_EQ(events, 1) << "event hooks see raw events";
  SDL_PushEvent(&key);
  MainLoop::RunFrame();
  EXPECT_FALSE(MainLoop::GetWindow()->IsFullscreen());

  Push(SDL_QUIT);
  // RunFrame returns whether the loop goes on, so false here stands for a last frame that was
  // still run.
  EXPECT_FALSE(MainLoop::RunFrame()) << "closing the window makes this frame the last";
}

// [SECTION] A still window rests

TEST_F(MainLoopWindowTest, StillFramesAreNotDrawnUntilSomethingMoves) {
  int drawn = 0;
  MainLoop::AddHook(FrameStage::Render3D, [&](const FrameInfo&) { ++drawn; });
  ASSERT_TRUE(MainLoop::Open(Windowed(-1)));
  MainLoop::RunFrame();
  EXPECT_EQ(drawn, 1) << "the first frame is always drawn";
  for (int i = 0; i < 8; ++i) MainLoop::RunFrame();  // the window's opening events settle
  // The opening may cause more than one drawn frame, so the count is taken afterwards and later
  // frames are compared with it.
  const int opened = drawn;
  MainLoop::RunFrame();
  MainLoop::RunFrame();
  EXPECT_EQ(drawn, opened) << "nothing moves: no render, no swap";

  struct Case {
    const char* What;
    std::function<void()> Stir;
  };
  // Declared outside the cases because the tween's getter and setter hold it by reference while
  // the tween runs on over later frames.
  float value = 0;
  const Case cases[] = {
      {"a report", [] { FramePacer::RequestFrame(); }},
      {"an event", [] { Push(SDL_KEYDOWN); }},
      {"a tween", [&] { Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.f, 0.05f); }},
  };
  for (const Case& c : cases) {
    const int before = drawn;
    c.Stir();
    // A stir need not show in the very next frame, so up to 20 are allowed, stopping at the first
    // one drawn.
    for (int i = 0; i < 20 && drawn == before; ++i) MainLoop::RunFrame();
    EXPECT_GT(drawn, before) << c.What;
    for (int i = 0; i < 8; ++i) MainLoop::RunFrame();  // settles
    const int settled = drawn;
    MainLoop::RunFrame();
    EXPECT_EQ(drawn, settled) << "still again after " << c.What;
  }
}

TEST_F(MainLoopWindowTest, RestingFramesStillCountAtTheLoopPaceAndMeetTheirTimers) {
  int drawn = 0, loops = 0;
  MainLoop::AddHook(FrameStage::Render3D, [&](const FrameInfo&) { ++drawn; });
  MainLoop::AddHook(FrameStage::EndFrame, [&](const FrameInfo&) { ++loops; });
  double calledAt = -1;
  MainLoop::AddHook(FrameStage::Startup, [&](const FrameInfo&) {
    // Registered at Startup, inside the run, so the 0.3 s count from the start of the run's game
    // time.
    Scheduler::Get().CallAfter(0.3f, [&] { calledAt = Time::GameTime(); });
  });
  const auto start = std::chrono::steady_clock::now();
  // While nothing moves, one pass of the loop may cover several steps: 45 steps must take about
  // 0.75 s but need far fewer than 45 passes, which the EndFrame count shows.
  ASSERT_EQ(MainLoop::Run(Windowed(45)), 0);  // 0.75 s at 60 steps a second
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.7) << "--frames counts steps of time, drawn or not";
  EXPECT_LT(loops, 30) << "the loop waited instead of stepping every 1/60 s";
  EXPECT_LT(drawn, 12) << "the opening's window events, the last frame and little else";
  EXPECT_GE(Time::GameTime(), 0.7) << "game time keeps real time across the rests";
  EXPECT_GE(calledAt, 0.3);
  // A rest that ignored the timer would call it too late; 0.05 s of slack is three steps of 1/60
  // s.
  EXPECT_LT(calledAt, 0.3 + 0.05) << "a rest ends when the next timer is due";
}

TEST_F(MainLoopWindowTest, WindowShowsTheLoadingColourBeforeAnythingLoads) {
  std::vector<std::string> order;
  MainLoop::AddHook(FrameStage::GlStartup, [&](const FrameInfo&) { order.push_back("gl"); });
  MainLoop::AddHook(FrameStage::Render3D, [&](const FrameInfo&) { order.push_back("render"); });
  std::vector<int> shown;
  LoopOptions o = Windowed(1);
  o.LoadingColor = {1.f, 0.f, 1.f, 1.f};
  ASSERT_EQ(MainLoop::Run(o,
                          [&] {
                            order.push_back("load");
                            // Reads the screen from within the load callback, after GlStartup but
                            // before any Render3D hook, so the colour can only come from the loop
                            // itself.
                            shown = ShownPixel(MainLoop::GetWindow()->Handle(), 10, 10);
                          }),
            0);
  EXPECT_EQ(order, (std::vector<std::string>{"gl", "load", "render"}));
  // The order was checked above, so that part still counts where the pixel cannot be read.
  if (shown.empty()) GTEST_SKIP() << "not an X11 window: the picture on screen cannot be read back";
  EXPECT_EQ(shown, (std::vector<int>{255, 0, 255}));
}
