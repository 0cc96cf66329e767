/*
 * Follows the reward from a win to the coin counter. The balance is saved at once, while the label
 * stays at the old amount and counts up as coins arrive, so the tests compare the two along the
 * way. Play sets up the session and must come first; a test then wins, runs frames and looks at
 * the coin list, the flight, the sounds and the haptics. Leaving early, skipping and winning again
 * must all end with the label at the saved balance.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/input/Input.hpp"
#include "game/common/ComfortSettings.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/WinScreenJuice.hpp"
#include "game/ui/UICoins.hpp"
#include "game/ui/UIWinScreen.hpp"
#include "game/ui/UIWinScreenCoins.hpp"
#include "game/uikit/ScaleAnimation.hpp"
#include "tests/game/progress/GameFixture.hpp"

using namespace mf;

// A returning player with 30 coins on a regular level; the coin counter shows in Start,
// ActionPhase and Finish, the win screen in Finish.
class WinScreenTest : public test::GameTest {
protected:
  // Not part of SetUp, because tests choose different rewards. The counter and the screen are
  // listed for their states before Begin starts the game.
  void Play(int32_t reward = 50) {
    canvas = &frames.world.Create("canvas");
    coins = &UICoins::Create(*canvas);
    screen = &UIWinScreen::Create(*canvas, coins);
    for (UIState s : {UIState::Start, UIState::ActionPhase, UIState::Finish})
      extra[static_cast<int>(s)].push_back(coins);
    extra[static_cast<int>(UIState::Finish)].push_back(screen);
    progress->SetLevelIndex(5);
    progress->SetCoins(30);
    Begin(reward);
    ui->OnStartGameClick();
    Settle();
  }
  // Tuning of the shipped settings with another continue-button delay.
  void ContinueButtonAfter(float seconds) {
    // A copy of the shipped record with one field replaced, so the rest of the timing stays as in
    // the game.
    nlohmann::json j = Resources::Load("Settings/Juice Settings")["WinScreen"];
    j["ContinueButtonDelay"] = seconds;
    juice = WinScreenJuice::FromJson(JsonReader(j, "test"), ContentDatabase::Instance());
    // The screen is given the address of the fixture's member, not of a local that would end with
    // this function. Call it after Play, which creates the screen.
    screen->SetJuice(&juice);
  }
  int AliveCoins() const {
    int alive = 0;
    // An entry outlives its coin: once the object is destroyed its reference tests as false, so
    // the list size and the number alive can differ.
    for (const FlyCoin& c : screen->ListCoins()) alive += c.Coin ? 1 : 0;
    return alive;
  }
  void Click() { screen->CollectButton()->OnPointerClick({}); }

  GameObject* canvas = nullptr;
  UICoins* coins = nullptr;
  UIWinScreen* screen = nullptr;
  WinScreenJuice juice;
};

TEST_F(WinScreenTest, TheRewardFliesCoinByCoinIntoTheCounter) {
  Play(50);
  // Impulses from starting the level are dropped, so that the 50 counted at the end belong to the
  // coins.
  haptics->Clear();
  manager->Win();
  EXPECT_EQ(progress->Coins(), 80);
  EXPECT_EQ(coins->ShownAmount(), 30) << "entering Finish keeps the balance from before the reward";
  UIWinScreenCoins* counter = screen->Owner().GetComponentInChildren<UIWinScreenCoins>();
  EXPECT_EQ(counter->Text()->Text(), "+50");

  std::vector<int64_t> shown;
  // -1 means that no coin has arrived yet; the loop replaces it once, on the first frame where the
  // label exceeds 30.
  int soundsAtFirstArrival = -1, mostAlive = 0;
  for (int frame = 0; frame < 240; ++frame) {
    frames.Frame();
    shown.push_back(coins->ShownAmount());
    if (soundsAtFirstArrival < 0 && shown.back() > 30) soundsAtFirstArrival = static_cast<int>(sounds.Plays.size());
    mostAlive = std::max(mostAlive, AliveCoins());
  }
  EXPECT_EQ(screen->ListCoins().size(), 50u);
  EXPECT_EQ(mostAlive, 50);
  EXPECT_EQ(shown.back(), 80) << "the label ends at the saved balance";
  // The label may pause between arrivals but must never step back.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
  std::set<int64_t> distinct(shown.begin(), shown.end());
  EXPECT_GT(distinct.size(), 10u) << "counted up over many frames, not jumped";
  EXPECT_EQ(soundsAtFirstArrival, 1) << "the counter sound plays once, at the first arrival";
  EXPECT_EQ(sounds.Plays.size(), 1u);
  EXPECT_EQ(haptics->Played().size(), 50u) << "a light impulse per arriving coin";
  EXPECT_FALSE(screen->CoinsToCounterSequence().IsActive());
  EXPECT_EQ(AliveCoins(), 0) << "the coin objects go when the flight ends; the list stays";
}

TEST_F(WinScreenTest, CollectingWhileCoinsFlyFinishesTheLevelOnce) {
  Play(50);
  // Brings the button forward to 0.5 s, early enough to be pressed while coins are in the air.
  ContinueButtonAfter(0.5f);
  manager->Win();
  Button* collect = screen->CollectButton();
  frames.Run(0.4f);
  EXPECT_FALSE(collect->Owner().ActiveSelf());
  frames.Run(1.5f);  // the button came at 0.5 s; the coins are still on their way
  ASSERT_TRUE(collect->Owner().ActiveSelf());
  ASSERT_TRUE(screen->CoinsToCounterSequence().IsActive());
  // Remembered to bound the later value: coins may still land during the hide animation, so the
  // label can end anywhere from here to below 80.
  const int64_t before = coins->ShownAmount();
  EXPECT_LT(before, 80);

  Click();
  Click();  // ignored: one finish only
  EXPECT_TRUE(screen->ButtonClicked());
  int loadings = 0;
  // Subscribed after both clicks, because the level finishes only when the hide animation is over.
  auto sub = ui->EnterStateEvent.Subscribe([&](UIState s) { loadings += s == UIState::LoadingScreen; });
  frames.Run(0.35f);  // the hide animation ends: flight stopped, coins removed, level finished
  EXPECT_FALSE(screen->Owner().ActiveSelf());
  EXPECT_FALSE(screen->ButtonClicked());
  EXPECT_TRUE(screen->ListCoins().empty());
  EXPECT_EQ(loadings, 1);
  const int64_t stopped = coins->ShownAmount();
  EXPECT_GE(stopped, before);
  EXPECT_LT(stopped, 80) << "the count stops where it stood";

  Settle();
  EXPECT_EQ(ui->CurrentState(), UIState::Start);
  EXPECT_EQ(coins->ShownAmount(), 80) << "outside Finish the counter shows the saved balance";
}

TEST_F(WinScreenTest, EachWinStartsAFreshFlight) {
  Play(20);
  manager->Win();
  // Long enough for the first flight to end, so that nothing of it is running when the second win
  // comes.
  frames.Run(4.f);
  Click();
  Settle();
  ASSERT_EQ(ui->CurrentState(), UIState::Start);
  ui->OnStartGameClick();
  Settle();
  manager->Win();
  // The 20 entries of the first win must be gone before the new flight adds its own, or the list
  // would grow to 40.
  EXPECT_TRUE(screen->ListCoins().empty());
  frames.Run(4.f);
  EXPECT_EQ(screen->ListCoins().size(), 20u);
  // 30 coins to begin with and two rewards of 20.
  EXPECT_EQ(coins->ShownAmount(), 70);
  EXPECT_EQ(progress->Coins(), 70);
}

TEST_F(WinScreenTest, ARewardOfZeroFliesNothing) {
  Play(0);
  manager->Win();
  frames.Run(4.f);
  EXPECT_TRUE(screen->ListCoins().empty());
  EXPECT_EQ(sounds.Plays.size(), 0u);
  EXPECT_EQ(coins->ShownAmount(), 30);
  // The button does not depend on the flight; otherwise a win without coins would trap the player
  // here.
  EXPECT_TRUE(screen->CollectButton()->Owner().ActiveSelf());
}

TEST_F(WinScreenTest, LeavingTheWinScreenByACheatStopsTheFlight) {
  Play(50);
  manager->Win();
  frames.Run(2.1f);  // some coins have arrived, others are on their way
  ASSERT_TRUE(screen->CoinsToCounterSequence().IsActive());
  // The cheat changes the level at once, so the win screen is left without its button or its usual
  // way of finishing.
  manager->StartByIndex(6);
  EXPECT_EQ(coins->ShownAmount(), 80) << "the next screen shows the saved balance";
  frames.Run(2.f);
  EXPECT_EQ(coins->ShownAmount(), 80) << "and no late coin counts on it";
  EXPECT_EQ(AliveCoins(), 0);
}

TEST_F(WinScreenTest, ACounterListedAgainRefreshesWithoutReplayingItsPop) {
  Play(50);
  ASSERT_TRUE(coins->IsShown());
  // Holds the tween of the first showing. If it is still the active one after the state change, no
  // second pop was started.
  const Tween pop = coins->Owner().GetComponent<ScaleAnimation>()->ActiveAnimation();
  // Changes the balance behind the counter's back, so that 99 can only appear through the refresh
  // on entering the state.
  progress->SetCoins(99);
  ui->ChangeState(UIState::ActionPhase);  // listed for the old state and the new one
  EXPECT_EQ(coins->ShownAmount(), 99);
  EXPECT_EQ(coins->Owner().GetComponent<ScaleAnimation>()->ActiveAnimation(), pop);
}

// A tap while the reward flies, with the comfort setting as given.
class WinScreenSkipTest : public WinScreenTest, public ::testing::WithParamInterface<bool> {
protected:
  void TearDown() override {
    // The comfort settings and the input are shared by the whole process, so both are put back
    // before the next test.
    ComfortSettings::Apply({});
    Input::Reset();
    WinScreenTest::TearDown();
  }
};

TEST_P(WinScreenSkipTest, ATapEndsTheCountUpAndBringsTheButtonOnlyWithTapToSkip) {
  const bool skip = GetParam();
  ComfortSettings::Apply({.TapToSkip = skip});
  Play(50);
  manager->Win();
  frames.Run(1.2f);  // the flight is on its way
  ASSERT_TRUE(screen->CoinsToCounterSequence().IsActive());
  ASSERT_LT(coins->ShownAmount(), 80);
  Input::InjectPress(10.f, 10.f);
  frames.Frame();  // the frame applies the press
  // Comparing with the parameter checks both runs: with the setting on the result must appear,
  // with it off it must not.
  EXPECT_EQ(coins->ShownAmount() == 80, skip) << "every coin counted at once";
  EXPECT_EQ(AliveCoins() == 0, skip);
  EXPECT_EQ(screen->CollectButton()->Owner().ActiveSelf(), skip) << "the button without its delay";
  // Time enough for the untouched flight to end by itself when the tap did nothing.
  frames.Run(10.f);
  EXPECT_EQ(coins->ShownAmount(), 80) << "either way the count ends at the saved balance";
}

// Runs the test twice, with the setting off and on.
INSTANTIATE_TEST_SUITE_P(TapToSkip, WinScreenSkipTest, ::testing::Bool());
