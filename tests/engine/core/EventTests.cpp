/*
 * Checks that an Event calls only handlers whose Subscription is still held, also when handlers
 * come and go during a raise, and that a Subscription may outlive its Event.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.hpp"

using namespace mf;

TEST(Event, RaiseWithoutSubscribersDoesNothing) {
  Event<int> e;
  e.Raise(3);
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, DroppedSubscriptionUnsubscribes) {
  Event<int> e;
  int sum = 0;
  {
    auto s = e.Subscribe([&](int v) { sum += v; });
    e.Raise(2);
  }
  e.Raise(5);
  EXPECT_EQ(sum, 2);
}

TEST(Event, SubscribeAndUnsubscribeDuringRaise) {
  Event<> e;
  std::vector<std::string> calls;
  Subscription second, added;
  auto first = e.Subscribe([&] {
    calls.push_back("first");
    second.Reset();  // removed during the raise: must not be called afterwards
    // The new handler is first called by the next raise. Without the Active check that raise would
    // subscribe it again.
    if (!added.Active()) added = e.Subscribe([&] { calls.push_back("added"); });
  });
  second = e.Subscribe([&] { calls.push_back("second"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(Event, SubscriptionOutlivingEventIsHarmless) {
  Subscription s;
  {
    Event<> e;
    s = e.Subscribe([] {});
  }
  s.Reset();
}
