// The start-up loading screen over a scene that loads in the background and brings the
// level curtain with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/FrameDriver.hpp"
#include "engine/platform/SceneLoader.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/presentation/LevelTransitionController.hpp"
#include "game/presentation/LoadingScreenDesign.hpp"
#include "game/presentation/SceneTransitionController.hpp"
#include "game/services/StaticPrefs.hpp"

using namespace mf;

class LoadingScreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    TweenManager::Get().Clear();
    Scheduler::Get().Clear();
    Time::Reset();
    SceneLoader::Reset();
    StaticPrefs::LoadingComplete = false;
    ASSERT_EQ(Trace::Open(tracePath), "");
    SceneLoader::Register("Next", {[](SceneLoadContext& c) { c.ReportProgress(1.f); },
                                   [](World& w, SceneLoadContext&) { LevelTransitionController::Create(w); }});
    design = LoadingScreenDesign::Load(ContentDatabase::Instance());
  }
  void TearDown() override {
    SceneLoader::Reset();
    Trace::Close();
    StaticPrefs::LoadingComplete = false;
  }
  void Frame() {
    FrameDriver::Step(world);
    SceneLoader::Step(world);
    // The preload runs on its own thread: give it a moment, as a real frame would.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += 1.f / 60.f) Frame();
  }
  bool Gone() const { return !SceneTransitionController::Instance; }

  World world;
  LoadingScreenDesign design;
  // One file per process: ctest runs the cases of this file side by side.
  const std::string tracePath = ::testing::TempDir() + "/loading-trace-" + std::to_string(getpid()) + ".jsonl";
  // The events the trace holds so far, by kind.
  std::vector<std::string> Events() const {
    std::ifstream in(tracePath);
    std::vector<std::string> kinds;
    for (std::string line; std::getline(in, line);) kinds.push_back(nlohmann::json::parse(line).value("event", ""));
    return kinds;
  }
};

TEST_F(LoadingScreenTest, ACurtainThatCoversDuringTheFillHidesTheScreenOnceTheBarIsFull) {
  SceneTransitionController& screen = SceneTransitionController::Create(world, design, 1.2f);
  EXPECT_EQ(screen.Text(), "Loading: 0.00%");
  screen.LoadScene("Next");
  EXPECT_GE(screen.Cap(), 0.60f);
  EXPECT_LE(screen.Cap(), 0.79f + 1e-6f);
  Run(0.6f);  // the new scene's curtain covers at 0.35 s, long before the fill ends
  ASSERT_TRUE(LevelTransitionController::Instance);
  EXPECT_TRUE(screen.CurtainCovered());
  EXPECT_FALSE(screen.Hiding()) << "the bar fills first";
  EXPECT_LT(screen.Bar(), 1.f);
  Run(1.0f);
  EXPECT_EQ(screen.Text(), "Loading: 100.00%");
  EXPECT_TRUE(screen.Hiding()) << "the remembered cover hides it once the fill is done";
  EXPECT_FALSE(StaticPrefs::LoadingComplete) << "raised only at the end of the fade-out";
  Run(0.6f);
  EXPECT_TRUE(Gone());
  EXPECT_TRUE(StaticPrefs::LoadingComplete);
  Trace::Close();
  EXPECT_EQ(Events(), (std::vector<std::string>{"loading complete"}));
}

TEST_F(LoadingScreenTest, ADirectHideFadesAtOnceAndOnlyTheStartUpScreenRaisesTheFlag) {
  for (bool loadingTransition : {true, false}) {
    SCOPED_TRACE(loadingTransition ? "start-up screen" : "other screen");
    StaticPrefs::LoadingComplete = false;
    design.IsLoadingTransition = loadingTransition;
    SceneTransitionController& screen = SceneTransitionController::Create(world, design, 1.2f);
    screen.LoadScene("Next");
    Frame();
    screen.Hide();  // the game manager, for a returning player
    Run(0.6f);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(StaticPrefs::LoadingComplete, loadingTransition);
    Run(0.5f);  // the scene's activation in progress must not reach the destroyed screen
  }
}
