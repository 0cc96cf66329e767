/*
 * Checks what the game gets from a service when no real part stands behind it, and when one is
 * connected and later goes away. Each null version is called twice under a log capture and must
 * leave one info line that names the missing part. A scene object is then connected to a slot,
 * disconnected, connected again and destroyed, after which the slot must answer with its null
 * version.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/LogCapture.hpp"
#include "game/content/LevelGoal.hpp"
#include "game/services/Services.hpp"

using namespace mf;

namespace {

struct RoadProbe : Component, RoadService {
  void SetVisible(bool visible) override { shown.push_back(visible); }
  void Move() override { ++moves; }
  std::vector<bool> shown;
  int moves = 0;
};

}  // namespace

// Every null version says, on its first call only, which part is missing, and answers as
// the game expects of a missing part.
TEST(ServicesTest, EachNullSaysOnceWhatIsNotConnected) {
  GameObject* none = nullptr;
  struct Case {
    const char* Says;
    // Creates its own null object and calls it twice, so no case depends on what an earlier one
    // has already logged.
    std::function<void()> CallTwice;
  };
  const std::vector<Case> cases{
      {"haptics:", [] { NullHaptics n; n.Play(HapticKind::Light); n.Play(HapticKind::Heavy); }},
      {"camera:", [none] { NullCamera n; n.Init(none); n.Aim({}, none, none); }},
      {"road:", [] { NullRoad n; n.SetVisible(true); n.Move(); }},
      {"world bending:", [] { NullWorldBending n; n.Enable(true); n.Enable(false); }},
      {"loading screen:", [] { NullLoadingScreen n; n.Hide(); n.Hide(); }},
      {"tutorial:", [] { NullTutorial n; n.InitAct("a"); EXPECT_FALSE(n.InitStaged()); }},
      {"cheats:", [] { NullCheats n; EXPECT_FALSE(n.UnlimitedMoves()); EXPECT_TRUE(n.SmoothLevelTransition()); }},
      {"goal trails:", [] { NullGoalTrails n; EXPECT_FALSE(n.GoalPosition(LevelGoal{})); n.GoalPosition(LevelGoal{}); }},
  };
  for (const Case& c : cases) {
    LogCapture log;
    c.CallTwice();
    ASSERT_EQ(log.Lines().size(), 1u) << c.Says;
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Info) << c.Says;
    // A search backwards from position 0 can only match at the start, so the line has to begin
    // with the part's name.
    EXPECT_EQ(log.Lines()[0].Text.rfind(c.Says, 0), 0u) << log.Lines()[0].Text;
  }
}

TEST(ServicesTest, AConnectedSceneObjectServesUntilItIsDestroyedOrDisconnected) {
  World world;
  ServiceSlot<RoadService, NullRoad> slot;
  GameObject& go = world.Create("road");
  auto& road = go.AddComponent<RoadProbe>();

  // The probe is both a component and a service, so it is passed once in each role.
  slot.Connect(road, &road);
  ASSERT_TRUE(slot.Connected());
  slot.Get().Move();
  EXPECT_EQ(road.moves, 1);

  slot.Disconnect();
  EXPECT_FALSE(slot.Connected());
  slot.Connect(road, &road);
  world.Destroy(&go);
  // The destruction is flushed before the slot is asked again; go and road must not be used from
  // here on.
  world.FlushDestroyed();
  EXPECT_FALSE(slot.Connected()) << "a destroyed object must not be reached";
  LogCapture log;
  slot.Get().Move();  // the null version answers instead
  EXPECT_TRUE(log.Contains("road:"));
}
