/*
 * Drives coroutine tasks by hand, without a real clock: Frame advances Time and then steps the
 * Scheduler, and waiting routines resume inside that step. The clock and the scheduler are shared
 * by the tests, so the fixture resets them around each one. The later tests look at what becomes
 * of a suspended routine when the scheduler is cleared or its world ends.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/time/Task.hpp"

using namespace mf;

namespace {
class TaskTest : public ::testing::Test {
protected:
  void SetUp() override {
    Time::Reset();
    Scheduler::Get().Clear();
  }
  void TearDown() override { Scheduler::Get().Clear(); }
  // Time goes first, so that Step judges each wait by the new time: after two frames of 0.03 s it
  // sees 0.06 s, and a 0.05 s delay is due.
  void Frame(double dt = 1.0 / 60) {
    Time::Advance(dt);
    Scheduler::Get().Step();
  }
};

// The routine outlives the call, so token and name are taken by value and live in its frame. log
// is a reference and must outlive the wait.
Task Sleeper(double seconds, CancellationToken token, std::vector<std::string>& log, std::string name) {
  log.push_back(name + " start");
  co_await Delay(seconds, token);
  log.push_back(name + " end");
}
}  // namespace

TEST_F(TaskTest, DelayResumesWhenDue) {
  std::vector<std::string> log;
  Sleeper(0.05, {}, log, "a").Forget();
  EXPECT_EQ(log, (std::vector<std::string>{"a start"})) << "a routine runs at once until its first wait";
  Frame(0.03);
  EXPECT_EQ(log.size(), 1u);
  Frame(0.03);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end"}));
}

TEST_F(TaskTest, CancelledWaitEndsRoutineQuietly) {
  std::vector<std::string> log;
  CancellationSource cts;
  Task t = Sleeper(1.0, cts.Token(), log, "a");
  cts.Cancel();
  EXPECT_FALSE(t.IsDone()) << "cancellation resumes at the frame step, not inside Cancel";
  Frame();
  EXPECT_TRUE(t.IsDone());
  EXPECT_TRUE(t.WasCancelled());
  EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
}

TEST_F(TaskTest, RoutineMayHandleCancellation) {
  CancellationSource cts;
  WaitResult seen = WaitResult::Completed;
  auto routine = [&]() -> Task {
    // WithResult returns the cancellation as a value instead of ending the routine here, so the
    // routine runs to its end and does not count as cancelled.
    seen = co_await Delay(10, cts.Token()).WithResult();
  };
  Task t = routine();
  cts.Cancel();
  Frame();
  EXPECT_EQ(seen, WaitResult::Cancelled);
  EXPECT_FALSE(t.WasCancelled());
}

TEST_F(TaskTest, AwaitingATaskAndCancellationPropagates) {
  std::vector<std::string> log;
  CancellationSource cts;
  auto outer = [&]() -> Task {
    co_await Sleeper(0.01, {}, log, "inner1");
    co_await Sleeper(5, cts.Token(), log, "inner2");
    log.push_back("outer end");
  };
  Task t = outer();
  Frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"inner1 start", "inner1 end", "inner2 start"}));
  cts.Cancel();
  Frame();
  EXPECT_TRUE(t.WasCancelled());
  EXPECT_EQ(log.back(), "inner2 start");
}

TEST_F(TaskTest, NextFrameAndPredicates) {
  int stage = 0;
  bool flag = false;
  auto routine = [&]() -> Task {
    co_await NextFrame();
    stage = 1;
    co_await WaitUntil([&] { return flag; });
    stage = 2;
  };
  Task t = routine();
  EXPECT_EQ(stage, 0);
  Frame();
  EXPECT_EQ(stage, 1);
  Frame();
  EXPECT_EQ(stage, 1);
  flag = true;
  Frame();
  EXPECT_EQ(stage, 2);
}

TEST_F(TaskTest, RealDelayRunsWhileGamePaused) {
  int done = 0;
  auto game = [&]() -> Task { co_await Delay(0.1); done |= 1; };
  auto real = [&]() -> Task { co_await RealDelay(0.1); done |= 2; };
  game().Forget();
  real().Forget();
  Time::SetPaused(true);
  // Ten frames give 0.5 s of real time but no game time, so only bit 2 is set; the three after the
  // pause give 0.15 s of game time, enough for bit 1.
  for (int i = 0; i < 10; ++i) Frame(0.05);
  EXPECT_EQ(done, 2);
  Time::SetPaused(false);
  for (int i = 0; i < 3; ++i) Frame(0.05);
  EXPECT_EQ(done, 3);
}

TEST_F(TaskTest, ClearDestroysSuspendedRoutines) {
  struct Guard {
    int* Counter;
    ~Guard() { ++*Counter; }
  };
  int destroyed = 0;
  auto routine = [&]() -> Task {
    Guard g{&destroyed};
    co_await Delay(100);
  };
  routine().Forget();
  Scheduler::Get().Clear();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(TaskTest, DelayedCallsRespectTokens) {
  int calls = 0;
  CancellationSource cts;
  // The amounts differ so that the sum shows what ran: 1 is the plain call once, 2 would be a
  // repeat, 11 both calls.
  Scheduler::Get().CallAfter(0.01f, [&] { ++calls; });
  Scheduler::Get().CallAfter(0.01f, [&] { calls += 10; }, cts.Token());
  cts.Cancel();
  Frame(0.02);
  Frame(0.02);
  EXPECT_EQ(calls, 1);
}

namespace {
// A component that starts a routine of its own and, like the field, cancels it when destroyed.
struct Walker : Component {
  CancellationSource Life;
  bool* Freed = nullptr;
  void Start() override { Walk(Life.Token(), Freed).Forget(); }
  void OnDestroy() override { Life.Cancel(); }
  static Task Walk(CancellationToken token, bool* freed) {
    struct Guard {
      bool* Flag;
      ~Guard() { *Flag = true; }
    } guard{freed};
    co_await Delay(1000, token);
  }
};
}  // namespace

TEST_F(TaskTest, EndingTheWorldFreesSuspendedRoutines) {
  bool freed = false;
  {
    World world;
    // Set before RunStarts, because Start copies the pointer into the routine.
    world.Create("walker").AddComponent<Walker>().Freed = &freed;
    world.RunStarts();
    Frame();
    EXPECT_FALSE(freed);
  }
  // No Frame runs after the world's end, so the routine must already be gone when the World
  // destructor returns.
  EXPECT_TRUE(freed) << "a routine waiting at exit must not leak its frame";
  EXPECT_EQ(Scheduler::Get().PendingCount(), 0u);
}
