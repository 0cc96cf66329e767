/*
 * Drives a UIManager through its states with probe elements that append each Show and Hide to one
 * shared log, so a test can compare the exact sequence of calls. The fixture builds elements and
 * manager in its own World and hands the manager its views; the test then calls Init where it
 * needs the Start state entered, and ChangeState after that. Expectations cover the log, the
 * states seen during and after a change, the raised events and the active flags of the owners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/uikit/UIManager.hpp"

using namespace mf;

namespace {
using Log = std::vector<std::string>;
// One list for all probes, since only a common order can show that every Show comes before the
// first Hide. It outlives a single test, so SetUp has to empty it.
Log g_calls;

// Records every Show and Hide, and the state the manager says is being entered.
struct Probe : UIElement {
  explicit Probe(std::string tag) : Tag(std::move(tag)) {}
  std::string Tag;
  std::vector<std::pair<UIState, UIState>> ShownWhile;  // (NextState, CurrentState)
  void Show() override {
    g_calls.push_back(Tag + ".Show");
    // Both states are sampled inside the call, because they agree again once ChangeState returns.
    // On the way from Start to ActionPhase the pair is (ActionPhase, Start).
    ShownWhile.emplace_back(UIManager::Instance->NextState(), UIManager::Instance->CurrentState());
    // The base call does the real work on the owner; without it the Active checks would not follow
    // the log.
    UIElement::Show();
  }
  void Hide() override {
    g_calls.push_back(Tag + ".Hide");
    UIElement::Hide();
  }
};
// Adds nothing but a distinct type, so a lookup by exact type can be told from one that also
// accepts derived classes.
struct DerivedProbe : Probe {
  using Probe::Probe;
};
}  // namespace

class UIManagerTest : public ::testing::Test {
protected:
  void SetUp() override { g_calls.clear(); }

  template <class T = Probe>
  T& Element(const std::string& name) {
    // The name goes to the object and to the probe's constructor, so the element "a" logs
    // "a.Show".
    return world.Create(name).AddComponent<T>(name);
  }
  // Leaves Init to the test, which may first have to subscribe to an event that Init itself
  // raises.
  UIManager& Manager(std::vector<UIStateViewData> views) {
    auto& m = world.Create("ui").AddComponent<UIManager>();
    m.SetStateViews(std::move(views));
    return m;
  }
  static bool Active(const UIElement& e) { return e.Owner().ActiveSelf(); }

  World world;
};

TEST_F(UIManagerTest, InitRegistersEachListedElementOnceHiddenAndEntersStart) {
  auto& a = Element("a");
  auto& b = Element("b");
  auto& c = Element("c");
  auto& unlisted = Element<DerivedProbe>("unlisted");
  // Registry order follows the views from first to last: b and a from ActionPhase with the null
  // skipped, then c from Start. Finish repeats a and c and adds nothing, which leaves b, a, c.
  auto& m = Manager(
      {{"", UIState::ActionPhase, {&b, nullptr, &a}}, {"", UIState::Start, {&c}}, {"", UIState::Finish, {&a, &c}}});
  m.Init();

  ASSERT_EQ(m.RegisteredElements().size(), 3u);
  EXPECT_EQ(m.RegisteredElements()[0], &b);
  EXPECT_EQ(m.RegisteredElements()[1], &a);
  EXPECT_EQ(m.RegisteredElements()[2], &c);
  EXPECT_EQ(m.CurrentState(), UIState::Start);
  EXPECT_EQ(m.NextState(), UIState::Start);
  EXPECT_TRUE(Active(c));
  EXPECT_FALSE(Active(a));
  EXPECT_FALSE(Active(b));
  EXPECT_TRUE(Active(unlisted)) << "an element no entry names is never touched";
  // Init enters Start by the same rule as a later change: the listed c is shown, then b and a are
  // hidden in registry order.
  EXPECT_TRUE(g_calls == (Log{"c.Show", "b.Hide", "a.Hide"}));
  EXPECT_EQ(m.TryElementByType<DerivedProbe>(), nullptr);
}

TEST_F(UIManagerTest, ChangeStateShowsListedElementsBeforeHidingTheRest) {
  auto& a = Element("a");
  auto& b = Element("b");
  auto& c = Element("c");
  auto& m = Manager({{"", UIState::Start, {&a}},
                     {"", UIState::ActionPhase, {&c, &b, &c}},
                     {"", UIState::ActionPhase, {&a}}});  // a second entry for a state never counts
  m.Init();
  std::vector<UIState> entered;
  std::vector<UIState> currentWhenRaised;
  auto sub = m.EnterStateEvent.Subscribe([&](UIState s) {
    entered.push_back(s);
    // Show still saw Start as the current state, but by the time the event is raised it must
    // already be ActionPhase.
    currentWhenRaised.push_back(m.CurrentState());
  });
  g_calls.clear();
  c.ShownWhile.clear();

  m.ChangeState(UIState::ActionPhase);

  // Listed twice means shown twice; every unlisted registered element is hidden, in
  // registry order, after all shows.
  EXPECT_TRUE(g_calls == (Log{"c.Show", "b.Show", "c.Show", "a.Hide"}));
  ASSERT_EQ(c.ShownWhile.size(), 2u);
  EXPECT_EQ(c.ShownWhile[0], std::make_pair(UIState::ActionPhase, UIState::Start));
  EXPECT_TRUE(entered == std::vector<UIState>{UIState::ActionPhase});
  EXPECT_TRUE(currentWhenRaised == std::vector<UIState>{UIState::ActionPhase});
  EXPECT_TRUE(Active(b) && Active(c) && !Active(a));

  // Re-entering the current state runs the whole change again, hides included.
  g_calls.clear();
  m.ChangeState(UIState::ActionPhase);
  EXPECT_TRUE(g_calls == (Log{"c.Show", "b.Show", "c.Show", "a.Hide"}));
  EXPECT_EQ(entered.size(), 2u);
}

TEST_F(UIManagerTest, StateWithoutElementsHidesEverythingRegistered) {
  auto& a = Element("a");
  auto& b = Element("b");
  auto& m = Manager({{"", UIState::Start, {&a, &b}}, {"", UIState::Lose, {}}});
  m.Init();
  for (UIState s : {UIState::Lose, UIState::Finish}) {  // empty entry, and no entry at all
    // Going back to Start gives each pass the same starting point, and clearing the log afterwards
    // leaves only the calls of the change to s.
    m.ChangeState(UIState::Start);
    g_calls.clear();
    m.ChangeState(s);
    EXPECT_TRUE(g_calls == (Log{"a.Hide", "b.Hide"})) << UIStateName(s);
    EXPECT_EQ(m.CurrentState(), s);
  }
}

TEST_F(UIManagerTest, ElementByTypeMatchesTheExactTypeOnly) {
  auto& base = Element("base");
  auto& derived = Element<DerivedProbe>("derived");
  // The derived probe is listed first on purpose: a lookup that accepted subclasses would return
  // it for Probe.
  auto& m = Manager({{"", UIState::Start, {&derived, &base}}});
  m.Init();
  EXPECT_EQ(m.ElementByType<Probe>(), &base);
  EXPECT_EQ(m.ElementByType<DerivedProbe>(), &derived);
}

TEST_F(UIManagerTest, DestroyedElementsAreSkipped) {
  auto& a = Element("a");
  auto& b = Element("b");
  auto& m = Manager({{"", UIState::Start, {&a}}, {"", UIState::Finish, {&b}}});
  m.Init();
  world.Destroy(&b.Owner());
  world.FlushDestroyed();
  g_calls.clear();
  m.ChangeState(UIState::Finish);
  // Finish lists only b, so a is hidden as usual, while b must be neither shown nor hidden.
  EXPECT_TRUE(g_calls == (Log{"a.Hide"}));
  EXPECT_EQ(m.TryElementByType<Probe>(), &a);
}

TEST_F(UIManagerTest, OnlyStartAsksTheWorldBendingToRestart) {
  auto& m = Manager({});
  int restarts = 0;
  // Subscribed before Init because entering Start there already makes the first request. The four
  // other states add none, so the count stays at 1 until Start comes round again.
  auto sub = m.WorldBendingRestartRequested.Subscribe([&] { ++restarts; });
  m.Init();
  for (UIState s : {UIState::ActionPhase, UIState::LoadingScreen, UIState::Finish, UIState::Lose}) m.ChangeState(s);
  EXPECT_EQ(restarts, 1);
  m.ChangeState(UIState::Start);
  EXPECT_EQ(restarts, 2);
}

TEST_F(UIManagerTest, ValidationTitlesEntriesAfterTheirState) {
  // One title is stale and one is empty; both must be replaced.
  auto& m = Manager({{"old", UIState::ActionPhase, {}}, {"", UIState::LoadingScreen, {}}});
  m.ValidateViews();
  EXPECT_EQ(m.StateViews()[0].title, "ActionPhase");
  EXPECT_EQ(m.StateViews()[1].title, "LoadingScreen");
}

TEST_F(UIManagerTest, CameraProjectionFollowsTheState) {
  auto& camera = world.Create("camera").AddComponent<Camera>();
  auto& m = Manager({});
  m.Init();
  EXPECT_EQ(camera.Mode, Projection::Perspective);
  // The order matters: LoadingScreen keeps whatever projection it finds, so it is visited once
  // after ActionPhase (orthographic) and once after Start (perspective).
  const std::pair<UIState, Projection> steps[] = {
      {UIState::ActionPhase, Projection::Orthographic}, {UIState::LoadingScreen, Projection::Orthographic},
      {UIState::Start, Projection::Perspective},        {UIState::LoadingScreen, Projection::Perspective},
      {UIState::Finish, Projection::Orthographic},      {UIState::Lose, Projection::Orthographic}};
  for (auto [state, projection] : steps) {
    m.ChangeState(state);
    EXPECT_EQ(camera.Mode, projection) << UIStateName(state);
  }
}

TEST_F(UIManagerTest, SwitchUIVisibilityTogglesTheMenuOpacity) {
  auto& group = world.Create("menu").AddComponent<CanvasGroup>();
  auto& m = Manager({});
  m.SetMainMenuCanvasGroup(&group);
  // A value other than 0 or 1 shows that the switch takes one minus the opacity: 0.3 becomes 0.7,
  // then 0.3 again. Init is not needed for this.
  group.SetAlpha(0.3f);
  m.SwitchUIVisibility();
  EXPECT_FLOAT_EQ(group.Alpha(), 0.7f);
  m.SwitchUIVisibility();
  EXPECT_FLOAT_EQ(group.Alpha(), 0.3f);
}
