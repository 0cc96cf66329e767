/*
 * Follows a lost level through its lose screen: the retry button appears after a pause, and
 * pressing it hides the screen and then restarts the level. SetUp already has "Level 1" running,
 * so each test begins with the loss or the restart. The loading counter tells one restart from
 * two.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "game/ui/RestartButton.hpp"
#include "game/ui/UILoseScreen.hpp"
#include "tests/game/progress/GameFixture.hpp"

using namespace mf;

class LoseScreenTest : public test::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    canvas = &frames.world.Create("canvas");
    screen = &UILoseScreen::Create(*canvas);
    extra[static_cast<int>(UIState::Lose)].push_back(screen);
    progress->SetLevelIndex(3);
    progress->SetCoins(40);
    Begin();
    ui->OnStartGameClick();
    Settle();
    // Subscribed after Settle, so the curtain of the first start is not counted. The comparison
    // adds 1 for a loading state and 0 for others.
    sub = ui->EnterStateEvent.Subscribe([this](UIState s) { loadings += s == UIState::LoadingScreen; });
  }
  bool RetryVisible() const { return screen->RetryButton()->Owner().ActiveSelf(); }
  void Click() { screen->RetryButton()->OnPointerClick({}); }

  GameObject* canvas = nullptr;
  UILoseScreen* screen = nullptr;
  int loadings = 0;
  // A member, so that the subscription object outlives SetUp, as does the counter its handler
  // writes to.
  Subscription sub;
};

TEST_F(LoseScreenTest, RetryComesAfterAPauseAndRestartsTheSameLevelOnce) {
  Level* lost = manager->CurLevel();
  manager->Lose();
  ASSERT_TRUE(screen->Owner().ActiveSelf());
  frames.Run(0.4f);
  EXPECT_FALSE(RetryVisible());
  Click();  // an inactive button cannot be pressed
  EXPECT_FALSE(screen->IsHiding());
  // This brings the wait to 0.5 s; the button was still hidden at 0.4 s.
  frames.Run(0.1f);
  ASSERT_TRUE(RetryVisible());

  Click();
  // The second press falls into the hide animation and must not queue another restart.
  Click();
  EXPECT_TRUE(screen->IsHiding());
  frames.Run(0.35f);  // the hide animation ends: the restart begins
  EXPECT_FALSE(screen->Owner().ActiveSelf());
  EXPECT_EQ(loadings, 1) << "restarted once";
  Settle();
  EXPECT_EQ(CurrentLevelName(), "Level 1");
  EXPECT_NE(manager->CurLevel(), lost);
  EXPECT_EQ(progress->LevelIndex(), 3);
  EXPECT_EQ(progress->Coins(), 40);
}

TEST_F(LoseScreenTest, TheNextLossHidesTheRetryButtonAgain) {
  manager->Lose();
  frames.Run(0.6f);
  ASSERT_TRUE(RetryVisible());
  // No Hide comes first: showing an already visible screen must also take the button away and
  // restart the wait from zero.
  screen->Show();  // shown again, as for the next loss
  EXPECT_FALSE(RetryVisible());
  frames.Run(0.4f);
  EXPECT_FALSE(RetryVisible()) << "the wait starts again";
  frames.Run(0.1f);
  EXPECT_TRUE(RetryVisible());
}

TEST_F(LoseScreenTest, TheRestartButtonReplaysAtOnce) {
  RestartButton& restart = RestartButton::Create(*canvas);
  Level* played = manager->CurLevel();
  restart.Owner().GetComponent<Button>()->OnPointerClick({});
  // Read before any frame runs: this button has neither a pause nor a hide animation.
  EXPECT_EQ(loadings, 1);
  Settle();
  EXPECT_NE(manager->CurLevel(), played);
  EXPECT_EQ(CurrentLevelName(), "Level 1");
  EXPECT_EQ(progress->LevelIndex(), 3);
}
