/*
 * Drives the main loop without a window and checks the order of its stages, its ways of ending and
 * what it does with errors. Most tests add hooks that log or count, call Run with a frame budget,
 * then compare the log or the clock. Hooks, clock, scheduler and input are global, so the fixture
 * resets them around each test, and tests that run several loops clear what they must in between.
 * Run returns 0 for a clean end and 1 for an error escaping a hook, while content errors and
 * errors from the load callback are thrown on to the caller after the shutdown stage.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/EngineContext.hpp"
#include "engine/platform/FrameDriver.hpp"
#include "engine/platform/FrameStats.hpp"
#include "engine/platform/LogCapture.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/time/Task.hpp"
#include "engine/tween/Tweens.hpp"

using namespace mf;

namespace {

// Shared by Recorder, the hooks made by Record and WaitOneFrame, so that their entries fall into
// one order. SetUp empties it; a test that steps several frames for separate comparisons must
// clear it itself.
std::vector<std::string> g_log;

struct Recorder : Component {
  // Start/Update/LateUpdate: log only; must not touch the loop's hooks.
  void Start() override { g_log.push_back("Start"); }
  // With DestroyInUpdate set, the owner is destroyed from inside its own update. The destruction
  // is put off: the expected logs still show LateUpdate and the Animation stage before OnDestroy.
  void Update() override {
    g_log.push_back("Update");
    if (DestroyInUpdate) GetWorld().Destroy(&Owner());
  }
  void LateUpdate() override { g_log.push_back("LateUpdate"); }
  void OnDestroy() override { g_log.push_back("OnDestroy"); }
  bool DestroyInUpdate = false;
};

class MainLoopTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_log.clear();
    MainLoop::ClearHooks();
    EngineContext::Reset();
  }
  // A failed ASSERT can leave the loop open, so it is closed here as well. Clearing the hooks
  // matters because many capture locals of the test body by reference, and must not be called in
  // the next test.
  void TearDown() override {
    MainLoop::Close();
    MainLoop::ClearHooks();
    EngineContext::Reset();
  }
  // A budget of -1 means no limit, so the loop then needs a quit request to end.
  static LoopOptions Headless(int64_t frames) {
    LoopOptions o;
    o.Headless = true;
    o.MaxFrames = frames;
    return o;
  }
  // The hook keeps the bare pointer, so the name must outlive it; the callers pass string
  // literals.
  static void Record(FrameStage stage, const char* name) {
    MainLoop::AddHook(stage, [name](const FrameInfo&) { g_log.push_back(name); });
  }
  World _world;
};

// A coroutine that suspends at its first line and logs once the scheduler resumes it, which marks
// where tasks run within a frame.
Task WaitOneFrame() {
  co_await NextFrame();
  g_log.push_back("Task");
}

}  // namespace

TEST_F(MainLoopTest, OneFrameRunsEveryStepInOrder) {
  for (auto [stage, name] : {std::pair{FrameStage::Startup, "Startup"},
                             {FrameStage::GlStartup, "GlStartup"},
                             {FrameStage::PreUpdate, "PreUpdate"},
                             {FrameStage::TweenUpdate, "TweenUpdate"},
                             {FrameStage::Animation, "Animation"},
                             {FrameStage::Render3D, "Render3D"},
                             {FrameStage::RenderUI, "RenderUI"},
                             {FrameStage::RenderOverlay, "RenderOverlay"},
                             {FrameStage::EndFrame, "EndFrame"},
                             {FrameStage::GlShutdown, "GlShutdown"},
                             {FrameStage::Shutdown, "Shutdown"}})
    Record(stage, name);
  // PreUpdate runs before the clock moves: in the first frame it still reads a count of 0. Having
  // the same order number as the recorded PreUpdate hook and being registered later, it logs right
  // after it.
  MainLoop::AddHook(FrameStage::PreUpdate, [](const FrameInfo&) {
    g_log.push_back(Time::FrameCount() == 0 ? "clock not yet advanced" : "clock advanced too early");
  });
  auto& go = _world.Create("probe");
  // Destroying the probe from its update also brings OnDestroy into the log of this single frame.
  go.AddComponent<Recorder>().DestroyInUpdate = true;
  WaitOneFrame().Forget();
  // The scheduler resumes next-frame waits one frame on; registering it here makes frame 1 resume it.
  Scheduler::Get().Step();

  EXPECT_EQ(MainLoop::Run(Headless(1)), 0);
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"Startup", "PreUpdate", "clock not yet advanced", "Start", "Update", "Task",
                                      "TweenUpdate", "LateUpdate", "Animation", "OnDestroy", "EndFrame", "Shutdown"}))
      << "headless: no GL stages, no render stages";
}

// Tests and benchmarks step their worlds through the frame driver: one of its frames is the
// main loop's headless frame, stage for stage, with the tweens stepped at their place.
TEST_F(MainLoopTest, TheFrameDriverStepsTheMainLoopsFrame) {
  // "Tween" is logged by the tween's own setter and "TweenUpdate" by the hook, so the list also
  // fixes that tweens are stepped before the hooks of that stage.
  const std::vector<std::string> frame{"PreUpdate", "Start",     "Update",    "Task",      "Tween",
                                       "TweenUpdate", "LateUpdate", "Animation", "OnDestroy", "EndFrame"};
  // Both passes are compared with the same list, so a stage moved in only one of the two paths
  // fails here.
  for (bool throughMainLoop : {true, false}) {
    SCOPED_TRACE(throughMainLoop ? "main loop" : "frame driver");
    g_log.clear();
    // Puts the frame count back to 0, without which the second pass would end at 2 and miss the
    // check for 1.
    EngineContext::Reset();
    for (auto [stage, name] : {std::pair{FrameStage::PreUpdate, "PreUpdate"},
                               {FrameStage::TweenUpdate, "TweenUpdate"},
                               {FrameStage::Animation, "Animation"},
                               {FrameStage::EndFrame, "EndFrame"}})
      Record(stage, name);
    World world;
    world.Create("probe").AddComponent<Recorder>().DestroyInUpdate = true;
    // The tween lasts 1 s, far longer than the one frame stepped, and logs one value in it.
    Tween tween = Tweens::Float(0.f, 1.f, 1.f, [](float) { g_log.push_back("Tween"); });
    WaitOneFrame().Forget();
    Scheduler::Get().Step();
    if (throughMainLoop) {
      ASSERT_TRUE(MainLoop::Open(Headless(1)));
      MainLoop::RunFrame();
      MainLoop::Close();
    } else {
      FrameDriver::Step(world);
    }
    EXPECT_EQ(g_log, frame);
    EXPECT_EQ(Time::FrameCount(), 1);
    // Otherwise the second pass would add its hooks to those of the first and log these stages
    // twice.
    MainLoop::ClearHooks();
  }
}

TEST_F(MainLoopTest, HeadlessRunsFixedStepsUntilTheFrameBudget) {
  std::vector<FrameInfo> seen;
  MainLoop::AddHook(FrameStage::EndFrame, [&](const FrameInfo& f) { seen.push_back(f); });
  LoopOptions o = Headless(600);
  o.Width = 300;
  o.Height = 500;
  EXPECT_EQ(MainLoop::Run(o), 0);
  ASSERT_EQ(seen.size(), 600u);
  EXPECT_EQ(seen.front().Frame, 1);
  EXPECT_EQ(seen.back().Frame, 600);
  EXPECT_TRUE(seen.back().LastFrame);
  // Index 598 holds frame 599, the one before the last.
  EXPECT_FALSE(seen[598].LastFrame);
  EXPECT_FALSE(seen.front().HasGl);
  EXPECT_EQ(seen.front().DrawableWidth, 300) << "the virtual screen has the requested size";
  EXPECT_EQ(Input::ScreenSize(), glm::ivec2(300, 500));
  EXPECT_FLOAT_EQ(seen.front().DeltaTime, 1.f / 60.f);
  // 600 steps of 1/60 s make 10 s, whatever time the test itself takes.
  EXPECT_NEAR(Time::GameTime(), 10.0, 1e-9);
  EXPECT_NEAR(Time::RealTime(), 10.0, 1e-9);
  EXPECT_EQ(FrameStats::FrameCount(), 600);
}

TEST_F(MainLoopTest, HooksRunByOrderThenRegistration) {
  MainLoop::AddHook(FrameStage::TweenUpdate, [](const FrameInfo&) { g_log.push_back("b0"); });
  // The last argument is the order; hooks without one count as 0 and so run between -10 and 10, in
  // the order they were registered.
  MainLoop::AddHook(
      FrameStage::TweenUpdate, [](const FrameInfo&) { g_log.push_back("late"); }, 10);
  MainLoop::AddHook(
      FrameStage::TweenUpdate, [](const FrameInfo&) { g_log.push_back("early"); }, -10);
  MainLoop::AddHook(FrameStage::TweenUpdate, [](const FrameInfo&) { g_log.push_back("c0"); });
  EXPECT_EQ(MainLoop::Run(Headless(1)), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"early", "b0", "c0", "late"}));
}

TEST_F(MainLoopTest, HookRemovedDuringItsStageIsNotCalledAgain) {
  // The id exists only after the first hook has been registered, so that hook captures it by
  // reference and reads it when it runs.
  HookId second = 0;
  MainLoop::AddHook(FrameStage::PreUpdate, [&](const FrameInfo&) {
    g_log.push_back("first");
    // Frame 2 calls this again with an id that is already gone, which must do no harm.
    MainLoop::RemoveHook(second);
    MainLoop::AddHook(FrameStage::PreUpdate, [](const FrameInfo&) { g_log.push_back("added"); });
  });
  second = MainLoop::AddHook(FrameStage::PreUpdate, [](const FrameInfo&) { g_log.push_back("second"); });
  EXPECT_EQ(MainLoop::Run(Headless(2)), 0);
  // Frame 1 runs "first", which removes the second hook and adds another. Frame 2 runs "first" and
  // that added hook; the one added during frame 2 gets no turn.
  EXPECT_EQ(g_log, (std::vector<std::string>{"first", "first", "added"}))
      << "removed at once; one added in a stage runs from the next frame";
}

TEST_F(MainLoopTest, QuitRequestEndsAfterTheCurrentFrame) {
  int frames = 0;
  bool lastSeen = false;
  MainLoop::AddHook(FrameStage::TweenUpdate, [&](const FrameInfo&) {
    // The request comes in the middle of frame 3, so the EndFrame hook of the same frame must
    // already see LastFrame set.
    if (++frames == 3) MainLoop::RequestQuit();
  });
  MainLoop::AddHook(FrameStage::EndFrame, [&](const FrameInfo& f) { lastSeen = f.LastFrame; });
  // With no frame budget, only the quit request can end this run.
  EXPECT_EQ(MainLoop::Run(Headless(-1)), 0);
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(lastSeen);
}

TEST_F(MainLoopTest, SignalQuitsCleanly) {
  bool shutdown = false;
  MainLoop::AddHook(FrameStage::TweenUpdate, [](const FrameInfo& f) {
    // The signal arrives in frame 5 of 1000; that frame is finished and the loop then shuts down
    // as on a normal quit.
    if (f.Frame == 5) std::raise(SIGTERM);
  });
  MainLoop::AddHook(FrameStage::Shutdown, [&](const FrameInfo&) { shutdown = true; });
  EXPECT_EQ(MainLoop::Run(Headless(1000)), 0);
  EXPECT_EQ(Time::FrameCount(), 5);
  EXPECT_TRUE(shutdown);
}

TEST_F(MainLoopTest, SignalWhileLoadingEndsTheFirstFrameCleanly) {
  // The game catches stop signals before it loads its content; one that arrives then must
  // not kill it, and must not be forgotten when the loop opens.
  MainLoop::CatchStopSignals();
  std::raise(SIGTERM);
  bool shutdown = false;
  MainLoop::AddHook(FrameStage::Shutdown, [&](const FrameInfo&) { shutdown = true; });
  EXPECT_EQ(MainLoop::Run(Headless(1000)), 0);
  EXPECT_EQ(Time::FrameCount(), 1);
  EXPECT_TRUE(shutdown);
  EXPECT_EQ(MainLoop::Run(Headless(3)), 0);
  // The clock is not reset between runs: 1 frame from the first and 3 from the second make 4. A
  // stop signal still remembered would have ended the second run after one frame.
  EXPECT_EQ(Time::FrameCount(), 4) << "the next run starts clean and runs its frames";
}

TEST_F(MainLoopTest, InjectedPressReachesTheWorldThroughTheFrame) {
  std::vector<std::string> seen;
  MainLoop::AddHook(FrameStage::TweenUpdate, [&](const FrameInfo& f) {
    // Injected after frame 2 has taken its input, the press shows as down in frame 3 and as
    // released in frame 4, each for one frame.
    if (f.Frame == 2) Input::InjectPress(10, 20);  // like the autoplay bot, mid-frame
    seen.push_back(std::string(Input::GetPointerDown() ? "down" : "-") + (Input::GetPointerUp() ? "up" : ""));
  });
  EXPECT_EQ(MainLoop::Run(Headless(5)), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "down", "-up", "-"}));
}

TEST_F(MainLoopTest, UiHookConsumesBeforeTheWorldSeesThePress) {
  bool worldSaw = false;
  MainLoop::AddHook(FrameStage::PreUpdate, [](const FrameInfo&) {
    // Reads the raw state to find the press, then consumes it, so that GetPointerDown in the later
    // TweenUpdate stage stays false.
    if (Input::RawPointerDown() && Input::PointerPosition().y > 900) Input::ConsumePointer();  // a bottom button
  });
  MainLoop::AddHook(FrameStage::TweenUpdate, [&](const FrameInfo&) { worldSaw = worldSaw || Input::GetPointerDown(); });
  Input::InjectPress(100, 950);
  EXPECT_EQ(MainLoop::Run(Headless(3)), 0);
  EXPECT_FALSE(worldSaw);
  // The same hooks stay in place; y = 100 lies outside the button's area, so this press passes
  // through to the world.
  Input::InjectPress(100, 100);
  EXPECT_EQ(MainLoop::Run(Headless(3)), 0);
  EXPECT_TRUE(worldSaw);
}

TEST_F(MainLoopTest, EscapingErrorIsReportedAndShutsDown) {
  for (FrameStage stage : {FrameStage::Startup, FrameStage::TweenUpdate, FrameStage::EndFrame}) {
    // Drops the throwing hook of the previous round, which would otherwise fire again in its own
    // stage.
    MainLoop::ClearHooks();
    bool shutdown = false;
    MainLoop::AddHook(stage, [](const FrameInfo& f) {
      if (f.Frame != 1) throw std::runtime_error("hook exploded");  // Startup sees frame 0
    });
    MainLoop::AddHook(FrameStage::Shutdown, [&](const FrameInfo&) { shutdown = true; });
    LogCapture log;
    EXPECT_EQ(MainLoop::Run(Headless(10)), 1) << int(stage);
    EXPECT_TRUE(shutdown) << int(stage);
    EXPECT_FALSE(MainLoop::IsOpen());
    // The error is logged exactly once, even though Run also passes through the shutdown on its
    // way out.
    ASSERT_EQ(log.Lines().size(), 1u) << int(stage);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("hook exploded"));
  }
}

TEST_F(MainLoopTest, ContentErrorReachesTheCallerAfterShutdown) {
  bool shutdown = false;
  MainLoop::AddHook(FrameStage::PreUpdate,
                    [](const FrameInfo&) { throw ContentError("coins/Coin 1.json", "/EvolveTo", "a coin kind id"); });
  MainLoop::AddHook(FrameStage::Shutdown, [&](const FrameInfo&) { shutdown = true; });
  // Unlike the runtime_error thrown from a hook above, which turns into return code 1, this type
  // leaves Run as an exception.
  EXPECT_THROW(MainLoop::Run(Headless(10)), ContentError);
  EXPECT_TRUE(shutdown);
  EXPECT_FALSE(MainLoop::IsOpen());
}

TEST_F(MainLoopTest, LoadRunsAfterStartUpAndItsErrorReachesTheCallerAfterShutdown) {
  std::vector<std::string> order;
  MainLoop::AddHook(FrameStage::Startup, [&](const FrameInfo&) { order.push_back("startup"); });
  MainLoop::AddHook(FrameStage::PreUpdate, [&](const FrameInfo&) { order.push_back("frame"); });
  MainLoop::AddHook(FrameStage::Shutdown, [&](const FrameInfo&) { order.push_back("shutdown"); });
  EXPECT_EQ(MainLoop::Run(Headless(1), [&] { order.push_back("load"); }), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"startup", "load", "frame", "shutdown"}));

  // Any error, not only bad content: the caller reports it as it would before the loop.
  order.clear();
  // The same error type thrown from a hook would be logged and returned as 1; from the load
  // callback it passes through, and no frame is run.
  EXPECT_THROW(MainLoop::Run(Headless(10), [] { throw std::runtime_error("no settings"); }), std::runtime_error);
  EXPECT_EQ(order, (std::vector<std::string>{"startup", "shutdown"}));
  EXPECT_FALSE(MainLoop::IsOpen());
}
