/*
 * Checks the life of a scene load: a preload runs on a worker thread, then SceneLoader::Step
 * activates the scene on the calling thread by dropping the old scene and running the build
 * function. The two functions share a SceneLoadContext, which carries data, progress, warnings and
 * cancellation. Gate holds a preload at a known point, Eventually waits for the worker to get
 * somewhere, and Probe writes component callbacks to g_log so their order can be compared. The
 * loader's state is static, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/LogCapture.hpp"
#include "engine/platform/SceneLoader.hpp"

using namespace mf;

namespace {

// Written by Probe without a lock, so probes belong in build functions or on the test's own
// thread, not in a preload.
std::vector<std::string> g_log;

// Logs its tag with the name of the callback, for example "boot.OnDisable", so one list shows the
// order across several objects.
struct Probe : Component {
  explicit Probe(std::string tag) : Tag(std::move(tag)) {}
  std::string Tag;
  void Awake() override { g_log.push_back(Tag + ".Awake"); }
  void OnDisable() override { g_log.push_back(Tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(Tag + ".OnDestroy"); }
};

// Lets a test hold a preload at a point and release it.
struct Gate {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Open = false;
  // Open is set under the mutex that Wait holds while it tests the flag. It is never set back, so
  // a preload that reaches Wait after the release passes straight through.
  void Release() {
    std::lock_guard lock(Mutex);
    Open = true;
    Changed.notify_all();
  }
  // Cancellation is a flag the preload polls, so the wait wakes now and then to look at it.
  void Wait(const SceneLoadContext& ctx) {
    std::unique_lock lock(Mutex);
    while (!Open && !ctx.IsCancelled()) Changed.wait_for(lock, std::chrono::milliseconds(1));
  }
};

// Polls about once a millisecond and gives up after five seconds, so a stuck worker fails the test
// instead of hanging it. The condition runs on the calling thread and may have effects: some tests
// call Step inside it.
bool Eventually(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class SceneLoaderTest : public ::testing::Test {
protected:
  // Registrations and pending loads are static and would otherwise carry over from one test to the
  // next.
  void SetUp() override {
    g_log.clear();
    SceneLoader::Reset();
  }
  void TearDown() override { SceneLoader::Reset(); }
  World world;
};

}  // namespace

TEST_F(SceneLoaderTest, ProgressWaitsAtNinetyPercentUntilActivationIsAllowed) {
  Gate gate;
  std::thread::id preloadThread, buildThread;
  // The preload stores a std::string and not a bare literal because any_cast in the build asks for
  // exactly that type and throws on another.
  SceneLoader::Register("Game", SceneDefinition{[&](SceneLoadContext& ctx) {
                                                  preloadThread = std::this_thread::get_id();
                                                  ctx.ReportProgress(0.5f);
                                                  gate.Wait(ctx);
                                                  ctx.Data = std::string("decoded clips");
                                                  ctx.ReportProgress(1);
                                                },
                                                [&](World& w, SceneLoadContext& ctx) {
                                                  EXPECT_EQ(std::any_cast<std::string>(ctx.Data), "decoded clips");
                                                  buildThread = std::this_thread::get_id();
                                                  w.Create("manager").AddComponent<Probe>("game");
                                                }});
  world.Create("loading screen").AddComponent<Probe>("boot");
  auto& kept = world.Create("app manager");
  kept.AddComponent<Probe>("kept");
  world.KeepAcrossScenes(kept);
  std::string activated;
  auto sub = SceneLoader::SceneActivated().Subscribe([&](const std::string& name) { activated = name; });

  auto op = SceneLoader::LoadSceneAsync("Game");
  // Activation happens only in Step, so turning it off here is early enough even if the preload
  // has already finished.
  op.SetAllowSceneActivation(false);
  ASSERT_TRUE(Eventually([&] { return op.Progress() > 0.44f; }));
  // Preload progress fills the first 0.9 of the bar, so a reported 0.5 reads as 0.5 * 0.9 = 0.45.
  // The rest comes with activation.
  EXPECT_FLOAT_EQ(op.Progress(), 0.45f);
  SceneLoader::Step(world);
  EXPECT_FALSE(op.IsDone());
  gate.Release();
  ASSERT_TRUE(Eventually([&] { return op.Progress() >= 0.9f; }));
  EXPECT_FLOAT_EQ(op.Progress(), 0.9f) << "data loaded, awaiting activation";
  EXPECT_NE(preloadThread, std::this_thread::get_id());
  // With the data loaded, steps must still change nothing while activation is off.
  SceneLoader::Step(world);
  SceneLoader::Step(world);
  EXPECT_FALSE(op.IsDone());
  EXPECT_FLOAT_EQ(op.Progress(), 0.9f);
  EXPECT_EQ(world.ActiveScene().Name(), "Main");

  // Drops the Awake entries of the boot and kept probes, so the list compared below holds only
  // what the activation itself caused.
  g_log.clear();
  op.SetAllowSceneActivation(true);
  EXPECT_FALSE(op.IsDone()) << "activation waits for a frame step";
  SceneLoader::Step(world);
  EXPECT_TRUE(op.IsDone());
  EXPECT_FALSE(op.HasFailed());
  EXPECT_FLOAT_EQ(op.Progress(), 1);
  // "kept" is missing from the list because its object was moved out of the scene being dropped
  // and gets neither OnDisable nor OnDestroy.
  EXPECT_EQ(g_log, (std::vector<std::string>{"boot.OnDisable", "boot.OnDestroy", "game.Awake"}))
      << "the previous scene is gone before the new one is built";
  EXPECT_EQ(world.ActiveScene().Name(), "Game");
  EXPECT_TRUE(world.ActiveScene().Find("manager"));
  EXPECT_TRUE(world.PersistentScene().Find("app manager")) << "kept across scenes";
  EXPECT_EQ(activated, "Game");
  EXPECT_EQ(buildThread, std::this_thread::get_id()) << "built on the main thread";
  EXPECT_EQ(SceneLoader::PendingCount(), 0u);
}

TEST_F(SceneLoaderTest, LoadsActivateInTheOrderAskedOnePerStep) {
  Gate slow;
  std::vector<std::string> built;
  SceneLoader::Register(
      "A", {[&](SceneLoadContext& ctx) { slow.Wait(ctx); }, [&](World&, SceneLoadContext&) { built.push_back("A"); }});
  // A null preload means there is nothing to wait for: B reads 0.9 after the first step without
  // any polling, though A is still held at its gate.
  SceneLoader::Register("B", {nullptr, [&](World&, SceneLoadContext&) { built.push_back("B"); }});
  auto a = SceneLoader::LoadSceneAsync("A");
  auto b = SceneLoader::LoadSceneAsync("B");
  SceneLoader::Step(world);
  EXPECT_TRUE(built.empty()) << "B is loaded but waits behind A";
  EXPECT_FLOAT_EQ(b.Progress(), 0.9f);
  slow.Release();
  ASSERT_TRUE(Eventually([&] { return a.Progress() >= 0.9f; }));
  SceneLoader::Step(world);
  EXPECT_EQ(built, (std::vector<std::string>{"A"}));
  // Both scenes were ready before the previous step, yet that step built only A; B needs one of
  // its own.
  SceneLoader::Step(world);
  EXPECT_EQ(built, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(world.ActiveScene().Name(), "B");
  EXPECT_EQ(world.Scenes().size(), 2u) << "the persistent scene and B";
}

TEST_F(SceneLoaderTest, FailuresAreReportedAndLeaveTheCurrentScene) {
  SceneLoader::Register("Broken", {[](SceneLoadContext&) { throw std::runtime_error("clip decoder ran dry"); },
                                   [](World& w, SceneLoadContext&) { w.Create("never"); }});
  // The null preload leaves the build function as the only place where this scene can fail.
  SceneLoader::Register("Faulty", {nullptr, [](World&, SceneLoadContext&) { throw std::runtime_error("no camera"); }});
  world.Create("boot object");
  LogCapture log;

  // An unregistered name fails inside the call itself, with no step needed, and the message lists
  // the registered names.
  auto unknown = SceneLoader::LoadSceneAsync("Gmae");
  EXPECT_TRUE(unknown.IsDone());
  EXPECT_TRUE(unknown.HasFailed());
  EXPECT_TRUE(log.Contains("no scene named 'Gmae' (known: Broken, Faulty)")) << unknown.Error();

  // A preload that throws does so on the worker; the load is marked done from the frame step, so
  // the loop keeps stepping. Progress stays below 0.9 because the data never became ready.
  auto broken = SceneLoader::LoadSceneAsync("Broken");
  ASSERT_TRUE(Eventually([&] {
    SceneLoader::Step(world);
    return broken.IsDone();
  }));
  EXPECT_TRUE(broken.HasFailed());
  EXPECT_LT(broken.Progress(), 0.9f);
  EXPECT_TRUE(log.Contains("scene 'Broken': preload failed: clip decoder ran dry"));
  EXPECT_TRUE(world.ActiveScene().Find("boot object")) << "the current scene stays";

  // LoadScene reports a throwing build by returning false instead of letting the exception out.
  // The check on "boot object" comes before this call, so it speaks for a failed preload only.
  EXPECT_FALSE(SceneLoader::LoadScene(world, "Faulty"));
  EXPECT_TRUE(log.Contains("scene 'Faulty': build failed: no camera"));
  // One error for each of the three failed loads; the repeated steps for "Broken" must not print
  // its message again.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(SceneLoaderTest, WorkerWarningsArePrintedOnTheMainThread) {
  Gate gate;
  // The gate keeps the preload running after the warning, so the message can only come out through
  // a step and not through the end of the load.
  SceneLoader::Register("Game", {[&](SceneLoadContext& ctx) {
                                   ctx.Warn("audio/tap.wav: cannot open the sound clip");
                                   gate.Wait(ctx);
                                 },
                                 nullptr});
  LogCapture log;
  auto op = SceneLoader::LoadSceneAsync("Game");
  // Gives the worker time to reach Warn. Without the pause, an empty log would only show that
  // nothing had been sent yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(log.Lines().size(), 0u) << "nothing printed from the loading thread";
  SceneLoader::Step(world);
  EXPECT_TRUE(log.Contains("audio/tap.wav")) << "printed at the frame step, while the preload still runs";
  gate.Release();
  ASSERT_TRUE(Eventually([&] {
    SceneLoader::Step(world);
    return op.IsDone();
  }));
}

TEST_F(SceneLoaderTest, ResetAbandonsARunningPreload) {
  // Nothing releases this gate, so its Wait can end only through cancellation.
  Gate never;
  SceneLoader::Register("Endless", {[&](SceneLoadContext& ctx) { never.Wait(ctx); }, nullptr});
  auto op = SceneLoader::LoadSceneAsync("Endless");
  SceneLoader::Reset();  // returns once the preload saw the cancellation
  // The handle outlives the reset and can still be asked, but an abandoned load does not count as
  // done. The registration is gone as well.
  EXPECT_FALSE(op.IsDone());
  EXPECT_FALSE(SceneLoader::Has("Endless"));
}

TEST_F(SceneLoaderTest, LoadSceneActivatesAtOnce) {
  SceneLoader::Register("Boot", {[](SceneLoadContext& ctx) { ctx.Data = 3; },
                                 [](World& w, SceneLoadContext& ctx) {
                                   for (int i = 0; i < std::any_cast<int>(ctx.Data); ++i) w.Create("o");
                                 }});
  // No Step is called: LoadScene runs the preload and the build before it returns. The preload
  // stores 3 and the build creates that many objects, so the count below shows that the data got
  // through.
  ASSERT_TRUE(SceneLoader::LoadScene(world, "Boot"));
  EXPECT_EQ(world.ActiveScene().Name(), "Boot");
  EXPECT_EQ(world.ActiveScene().ObjectCount(), 3u);
}
