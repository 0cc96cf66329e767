/*
 * Lets coroutines wait for tweens and sequences and checks what ends a wait: completion, a kill,
 * an empty handle or a cancelled token. Each routine records its progress in captured locals while
 * Frame advances the world and resumes it.
 */
#include "engine/time/Task.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/WaitFor.hpp"
#include "tests/engine/tween/TweenTestSupport.hpp"

using namespace mf;
using mf::test::TweenTest;

TEST_F(TweenTest, RoutinesWaitForTweensAndSequences) {
  std::vector<std::string> log;
  Tween t = Tweens::Float(0, 1, 0.25f, [](float) {});
  auto s = Sequence::Create().AppendInterval(0.5f);
  Tween killed = Tweens::Float(0, 1, 10, [](float) {});
  // The lambda is kept in a variable because the coroutine reads its captures from the closure
  // object, which must outlive it.
  auto routine = [&]() -> Task {
    co_await WaitFor(t);
    log.push_back("tween");
    co_await WaitFor(s);
    log.push_back("sequence");
    co_await WaitFor(killed);
    log.push_back("killed");
    co_await WaitFor(Tween());
    log.push_back("empty");
  };
  Task task = routine();
  // Bounded to 20 frames, so a wait that does not end fails the test instead of hanging it. The
  // third tween lasts 10 and cannot finish in that time.
  for (int i = 0; i < 20 && log.size() < 2; ++i) Frame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"tween", "sequence"}));
  EXPECT_GE(Time::GameTime(), 0.5);
  killed.Kill();
  Frame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"tween", "sequence", "killed", "empty"}))
      << "a kill ends the wait; an empty handle does not wait";
  EXPECT_TRUE(task.IsDone());
}

TEST_F(TweenTest, WaitForTweenHonoursItsToken) {
  CancellationSource cts;
  bool after = false;
  Tween t = Tweens::Float(0, 1, 10, [](float) {});
  auto routine = [&]() -> Task {
    co_await WaitFor(t, cts.Token());
    after = true;
  };
  Task task = routine();
  Frame(0.1f);
  cts.Cancel();
  Frame(0.1f);
  EXPECT_TRUE(task.WasCancelled());
  EXPECT_FALSE(after);
  EXPECT_TRUE(t.IsActive()) << "cancelling the wait leaves the tween alone";

  // Starts as Completed, so the final check passes only if the cancelled wait wrote its result.
  // WithResult lets the routine continue and receive the outcome.
  WaitResult result = WaitResult::Completed;
  CancellationSource other;
  auto handled = [&]() -> Task { result = co_await WaitFor(t, other.Token()).WithResult(); };
  Task second = handled();
  other.Cancel();
  Frame(0.1f);
  EXPECT_EQ(result, WaitResult::Cancelled);
}
