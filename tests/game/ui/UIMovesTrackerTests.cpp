/*
 * Drives the moves counter directly, without a level or tracker behind it. Initialize sets a new
 * budget and clears what the last level left; UpdateMovesLeft then changes the number, its colour,
 * the bounce and the low-moves back. Most effects are checked straight after the call, without
 * running frames, and animation events are raised by hand. One test adds a manager to see how
 * state changes treat a counter hidden after a victory.
 */
#include <gtest/gtest.h>

#include "game/uikit/UIManager.hpp"
#include "tests/game/ui/MovesDisplayFixture.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;
using test::MovesDisplay;

class UIMovesTrackerTest : public ::testing::Test {
protected:
  // The order of these members matters: the display set is built in the world of frames, and the
  // reference below is read from the finished set.
  test::Frames frames;
  MovesDisplay moves{frames.world};
  UIMovesTracker& display = *moves.display;

  // Tells whether a new bounce has started since the last call: the tween must be running and
  // differ from the remembered one. Each call also remembers the current tween, so asking twice
  // without an update between gives false the second time.
  bool Bounced(Tween& last) {
    Tween now = display.PunchTween();
    bool fresh = now.IsActive() && !(now == last);
    last = now;
    return fresh;
  }
};

TEST_F(UIMovesTrackerTest, OnlyTheFirstUpdateOfALevelSkipsTheBounce) {
  Tween last;
  display.Initialize(5);
  EXPECT_EQ(moves.Number(), "5");
  EXPECT_FALSE(Bounced(last));
  // The count is still 5 here, yet a bounce is expected: it depends on the call and not on a
  // change of the number.
  display.UpdateMovesLeft(5, false);  // the tracker's update right after Initialize
  EXPECT_TRUE(Bounced(last));
  display.UpdateMovesLeft(4, false);
  EXPECT_TRUE(Bounced(last));
  EXPECT_EQ(moves.Number(), "4");

  display.UpdateUnlimitedMoves(true);
  display.UpdateMovesLeft(4, false);
  EXPECT_FALSE(Bounced(last)) << "unlimited moves never bounce";
  EXPECT_FALSE(moves.label->Enabled());
  EXPECT_TRUE(moves.icon->Enabled());
  EXPECT_EQ(moves.label->GetColor(), MovesDisplay::White) << "unlimited takes the last colour";
}

TEST_F(UIMovesTrackerTest, ColourFollowsTheFirstThresholdAtOrAboveTheCount) {
  display.Initialize(50);
  // The counts sit on both sides of each limit: 3 is still red and 4 is yellow, 10 is still yellow
  // and 11 is white. 500 lies above the whole table and takes the last colour.
  const std::pair<int, glm::vec4> cases[] = {{0, MovesDisplay::Red},    {3, MovesDisplay::Red},
                                             {4, MovesDisplay::Yellow}, {10, MovesDisplay::Yellow},
                                             {11, MovesDisplay::White}, {500, MovesDisplay::White}};
  for (auto [count, colour] : cases) {
    display.UpdateMovesLeft(count, false);
    EXPECT_EQ(moves.label->GetColor(), colour) << count;
  }

  // A clear colour in the table leaves the previous colour on the number.
  display.SetMovesLeftToColors({{3, MovesDisplay::Red}, {10, glm::vec4(0.f)}});
  // A count of 2 sets red; 7 then falls to the clear entry for 10, so the red has to stay.
  display.UpdateMovesLeft(2, false);
  display.UpdateMovesLeft(7, false);
  EXPECT_EQ(moves.label->GetColor(), MovesDisplay::Red);

  // One entry with limited moves changes nothing.
  display.SetMovesLeftToColors({{3, MovesDisplay::Yellow}});
  // A count of 1 lies under the threshold of 3, so a table that was applied would turn the number
  // yellow.
  display.UpdateMovesLeft(1, false);
  EXPECT_EQ(moves.label->GetColor(), MovesDisplay::Red);
}

TEST_F(UIMovesTrackerTest, LowMovesBackStaysOnceTheThresholdIsReached) {
  display.Initialize(5);
  display.UpdateMovesLeft(5, false);
  EXPECT_FALSE(moves.BackShown());
  for (int left = 4; left >= 0; --left) {
    display.UpdateMovesLeft(left, false);
    // With the threshold at 3, the back is hidden at 4, appears at 3 and stays down to 0.
    EXPECT_EQ(moves.BackShown(), left <= 3) << left;
  }
  display.UpdateMovesLeft(8, false);
  EXPECT_TRUE(moves.BackShown()) << "a rise of the count does not hide the back";

  display.Initialize(3);
  EXPECT_TRUE(moves.BackShown()) << "a budget at the threshold shows the back from the start";
  // A new budget above the threshold does hide the back, unlike a rise of the count within a
  // level.
  display.Initialize(9);
  EXPECT_FALSE(moves.BackShown());
}

TEST_F(UIMovesTrackerTest, InitializeResetsWhatTheLastLevelLeft) {
  display.Initialize(5);
  // The next lines disturb the scale, positions, opacities and unlimited mode, so each later check
  // has something to restore.
  moves.holder->GetTransform().SetLocalScale(glm::vec3(3.f));
  RectTransform::Of(moves.holder->Owner()).SetAnchoredPosition({90.f, 90.f});
  moves.title->SetAlpha(0.f);
  moves.icon->SetColor({0.2f, 0.3f, 0.4f, 0.f});
  moves.scaling->SetAnchoredPosition({400.f, 400.f});
  display.UpdateUnlimitedMoves(true);
  display.Initialize(6);
  EXPECT_EQ(moves.holder->GetTransform().LocalScale(), glm::vec3(1.f));
  EXPECT_EQ(RectTransform::Of(moves.holder->Owner()).AnchoredPosition(), glm::vec2(5.f, 7.f));
  EXPECT_EQ(moves.title->Alpha(), 1.f);
  // The icon gets its opacity back, but its tint is kept.
  EXPECT_EQ(moves.icon->GetColor(), glm::vec4(0.2f, 0.3f, 0.4f, 1.f));
  EXPECT_FALSE(moves.icon->Enabled());
  EXPECT_EQ(moves.scaling->AnchoredPosition(), moves.home->AnchoredPosition());
  EXPECT_FALSE(moves.animator->Enabled());
}

TEST_F(UIMovesTrackerTest, AfterVictoryOnlyActionPhaseShowsTheCounterAgain) {
  auto& ui = frames.world.Create("ui").AddComponent<UIManager>();
  std::vector<UIStateViewData> views;
  // The counter is listed in the view of each of these states, so a change to any of them would
  // normally show it.
  for (UIState s : {UIState::Start, UIState::ActionPhase, UIState::Lose, UIState::Finish, UIState::LoadingScreen})
    views.push_back({"", s, {&display}});
  ui.SetStateViews(views);
  ui.Init();
  ui.ChangeState(UIState::ActionPhase);
  EXPECT_TRUE(display.IsShown());

  // No move is started: the counter is hidden and the returned tween is inactive.
  Tween none = display.MoveToVictoryScreenLocation();
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(display.IsShown());
  for (UIState s : {UIState::Finish, UIState::LoadingScreen, UIState::Start}) {
    ui.ChangeState(s);
    EXPECT_FALSE(display.IsShown()) << UIStateName(s);
  }
  ui.ChangeState(UIState::ActionPhase);
  EXPECT_TRUE(display.IsShown());
  // The action phase clears the mark, so later state changes show the counter normally again.
  EXPECT_FALSE(display.HiddenUntilNextActionPhase());
}

TEST_F(UIMovesTrackerTest, DefeatRunsItsCompletionWhenTheAnimationEnds) {
  display.Initialize(1);
  display.UpdateMovesLeft(0, false);
  ASSERT_TRUE(moves.BackShown());
  int completions = 0;
  display.StartDefeatAnimation([&] { ++completions; });
  EXPECT_TRUE(moves.animator->Enabled());
  // No frame has run, so the trigger is still waiting and can be read.
  EXPECT_TRUE(moves.animator->IsTriggerSet(UIMovesTracker::DefeatKeyHash));
  EXPECT_FALSE(moves.BackShown());
  EXPECT_EQ(completions, 0);
  // The first event reports the end of the defeat animation and runs the completion; the second,
  // later one switches the animator off.
  moves.animator->EventFired.Raise("DefeatAnimationComplete");
  EXPECT_EQ(completions, 1);
  moves.animator->EventFired.Raise("HideAnimationComplete");
  EXPECT_FALSE(moves.animator->Enabled());

  // Without an animator nothing could report the end, so the completion runs at once.
  display.SetDefeatAnimator(nullptr);
  display.StartDefeatAnimation([&] { ++completions; });
  EXPECT_EQ(completions, 2);
}

TEST_F(UIMovesTrackerTest, VisibilityOnlyChangesTheOpacity) {
  display.Initialize(5);
  display.UpdateVisibility(false);
  EXPECT_EQ(moves.content->Alpha(), 0.f);
  // The number keeps up while the content is invisible, so it is right when the content returns.
  display.UpdateMovesLeft(4, false);
  EXPECT_EQ(moves.Number(), "4");
  display.UpdateVisibility(true);
  EXPECT_EQ(moves.content->Alpha(), 1.f);
}
