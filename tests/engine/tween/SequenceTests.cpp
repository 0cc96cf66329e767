/*
 * Drives sequences by hand through the fixture's Step and Frame and checks where each item lands
 * on the shared timeline. Ramp makes linear 0 to 1 tweens, so a float's value equals the fraction
 * of its tween that has passed and expected values can be read straight off the clock. The tests
 * build up from placing items, through callback order, ownership and killing, to nested sequences
 * and changes made while running.
 */
#include <string>
#include <vector>

#include "engine/tween/Sequence.hpp"
#include "tests/engine/tween/TweenTestSupport.hpp"

using namespace mf;
using mf::test::TweenTest;

namespace {
// A linear 0 -> 1 tween writing into `v`.
Tween Ramp(float& v, float duration) { return Tweens::Float(0, 1, duration, [&v](float x) { v = x; }).SetEase(Ease::Linear); }
}  // namespace

TEST_F(TweenTest, SequencePlacesAppendJoinAndInsert) {
  float a = -1, b = -1, c = -1, d = -1;
  auto s = Sequence::Create();
  // Resulting spans: a 0 to 1, b 0 to 0.5 (joined at a's start), c 1 to 2, d 0.25 to 0.75. Insert
  // leaves the end at 2.
  s.Append(Ramp(a, 1)).Join(Ramp(b, 0.5f)).Append(Ramp(c, 1)).Insert(0.25f, Ramp(d, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 2);

  struct Row {
    float At, A, B, C, D;
  };
  const Row rows[] = {
      // -1: not begun yet
      {0.25f, 0.25f, 0.5f, -1, 0},
      {0.5f, 0.5f, 1, -1, 0.5f},
      {1.5f, 1, 1, 0.5f, 1},
      {2.f, 1, 1, 1, 1},
  };
  float now = 0;
  for (auto& r : rows) {
    // Rows hold absolute times while Step takes a delta, hence the subtraction.
    Step(r.At - now);
    now = r.At;
    SCOPED_TRACE(r.At);
    EXPECT_NEAR(a, r.A, 1e-5f);
    EXPECT_NEAR(b, r.B, 1e-5f);
    EXPECT_NEAR(c, r.C, 1e-5f);
    EXPECT_NEAR(d, r.D, 1e-5f);
  }
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceIntervalsAndCallbacksInTimeOrder) {
  std::vector<std::string> log;
  float a = 0, b = 0;
  bool done = false;
  auto s = Sequence::Create();
  // Timeline: a 0 to 1, interval to 1.5, callback at 1.5, b 1.5 to 2.5. The callback logs b so
  // that a long step which wrote b too early would show as a value other than 0.
  s.Append(Ramp(a, 1).OnComplete([&] { log.push_back("a done"); }))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("after interval b=" + std::to_string(static_cast<int>(b))); })
      .Append(Ramp(b, 1).OnComplete([&] { log.push_back("b done"); }))
      .InsertCallback(0.2f, [&] { log.push_back("at 0.2"); })
      .OnComplete([&] {
        log.push_back("sequence done");
        done = true;
      });
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  Step(0.1f);
  EXPECT_TRUE(log.empty());
  Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.2"}));
  Step(1.25f);  // 1.45: inside the interval
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(b, 0);
  // One long step crosses the callback, b and the end: everything in time order, once.
  Step(10);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.2", "a done", "after interval b=0", "b done", "sequence done"}));
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(done);
  Step(1);
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(TweenTest, JoinFollowsTheLastItemAdded) {
  float a = 0, b = 0, c = 0;
  auto s = Sequence::Create();
  // Join uses the start of the item added just before it, whatever its kind: b runs 1 to 1.5 and c
  // 0.2 to 0.7. Neither passes the interval's end, so the duration stays 2.
  s.Append(Ramp(a, 1)).AppendInterval(1).Join(Ramp(b, 0.5f)).InsertCallback(0.2f, [] {}).Join(Ramp(c, 0.5f));
  Step(1.25f);
  EXPECT_FLOAT_EQ(b, 0.5f) << "joined at the interval's start (1)";
  EXPECT_FLOAT_EQ(c, 1) << "joined at the callback's time (0.2)";
  EXPECT_FLOAT_EQ(s.Duration(), 2);
}

TEST_F(TweenTest, EmptySequenceCompletesOnTheNextUpdate) {
  int completed = 0;
  auto s = Sequence::Create().OnComplete([&] { ++completed; });
  EXPECT_TRUE(s.IsActive());
  EXPECT_EQ(s.Duration(), 0);
  EXPECT_EQ(completed, 0);
  // A step of zero length is enough to complete it, but creating it is not.
  Step(0);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(s.IsActive());

  // Only a callback: it runs, then the sequence completes, in that step.
  std::vector<int> order;
  Sequence::Create().AppendCallback([&] { order.push_back(1); }).OnComplete([&] { order.push_back(2); });
  Step(1 / 60.f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TweenTest, SequenceOwnsItsTweens) {
  float a = 0;
  Tween t = Ramp(a, 1);
  auto s = Sequence::Create().Append(t).SetDelay(1);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 1u) << "the tween is no longer run on its own";
  Step(0.5f);
  EXPECT_EQ(a, 0) << "the tween follows the sequence's clock, not its own";
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 1u);
  EXPECT_TRUE(t.IsActive());
  // 1.5 in total, less the delay of 1, puts the tween at 0.5.
  Step(1);
  EXPECT_FLOAT_EQ(a, 0.5f);
  t.SetRealTime();
  // Only the real clock moves here, so a would change if the tween obeyed its own SetRealTime.
  Step(0, 1);
  EXPECT_FLOAT_EQ(a, 0.5f) << "a held tween's own clock choice is ignored";
}

TEST_F(TweenTest, TweensOnOneValueChainInsideASequence) {
  auto& go = world.Create("coin");
  Transform& t = go.GetTransform();
  auto s = Sequence::Create();
  s.Append(Tweens::LocalMove(t, {1, 0, 0}, 1).SetEase(Ease::Linear))
      .Append(Tweens::LocalMove(t, {3, 0, 0}, 1).SetEase(Ease::Linear));
  // The second tween runs from 1 to 3, so its middle is 2. Had it read its start when it was
  // appended, at x = 0, the result would be 1.5.
  Step(1.5f);
  EXPECT_NEAR(t.LocalPosition().x, 2, 1e-5f) << "the second begins where the first ended";
  s.Complete();
  EXPECT_EQ(t.LocalPosition().x, 3);
}

TEST_F(TweenTest, KillingASequence) {
  float a = 0, b = 0;
  std::vector<std::string> log;
  Tween first = Ramp(a, 1);
  auto s = Sequence::Create();
  s.Append(first).AppendCallback([&] { log.push_back("cb"); }).Append(Ramp(b, 1)).OnComplete([&] {
    log.push_back("done");
  });
  Step(0.5f);
  s.Kill();
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(first.IsActive()) << "the tweens inside stop with it";
  Step(5);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_TRUE(log.empty());

  float c = 0, d = 0;
  log.clear();
  auto s2 = Sequence::Create();
  s2.Append(Ramp(c, 1)).AppendCallback([&] { log.push_back("cb"); }).Append(Ramp(d, 1)).OnComplete([&] {
    log.push_back("done");
  });
  Step(0.5f);
  // Kill(true) plays out the rest: both tweens reach their ends and the pending callback runs
  // before the completion callback, once each.
  s2.Kill(true);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
}

TEST_F(TweenTest, NestedSequencesAndLinks) {
  float a = 0, b = 0, inner = 0;
  auto child = Sequence::Create();
  child.AppendInterval(0.5f).Append(Ramp(inner, 1));
  auto& victim = world.Create("victim");
  auto s = Sequence::Create();
  // The child lasts 1.5 and starts at 1, which gives 2.5. Its ramp therefore begins at 1.5 and has
  // reached 0.1 at t = 1.6, when b would stand at 0.6 if it had run.
  s.Append(Ramp(a, 1)).Append(child).Join(Ramp(b, 1).SetLink(victim));
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Frame(0.1f);
  world.Destroy(&victim);
  for (int i = 0; i < 15; ++i) Frame(0.1f);  // t = 1.6
  EXPECT_NEAR(inner, 0.1f, 1e-4f);
  EXPECT_EQ(b, 0) << "a tween whose link died stops; the sequence goes on";
  EXPECT_TRUE(s.IsActive());

  auto& holder = world.Create("holder");
  float c = 0;
  auto linked = Sequence::Create().Append(Ramp(c, 1)).SetLink(holder);
  Frame(0.1f);
  world.Destroy(&holder);
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_FALSE(linked.IsActive());
  // Three frames of 0.1 would bring c to 0.3, so a smaller value shows that the sequence stopped
  // early.
  EXPECT_LT(c, 0.3f);
}

TEST_F(TweenTest, ChangingASequenceFromItsOwnCallback) {
  float late = 0;
  auto s = Sequence::Create();
  // The handle is created in its own statement because the lambda captures it. When the callback
  // runs at time 0 the interval is already in place, so the new ramp spans 0.5 to 1.5 and stands
  // at 0.75 at t = 1.25.
  s.AppendCallback([&] { s.Append(Ramp(late, 1)); }).AppendInterval(0.5f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Step(1);
  EXPECT_FLOAT_EQ(late, 0.75f);
}
