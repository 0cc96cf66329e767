/*
 * Plays the game manager through whole sessions: first start, win, loss, restart, cheats, damaged
 * saves, an empty catalogue and the shipped one. A test puts a level index and coins into the
 * saved progress, calls Begin, then drives the manager or the UI and reads back the state, the
 * level and the recorded calls. Settle lets a curtain transition finish, so a check made before it
 * covers what happens at once. The saved index picks the level: indices 0 and 1 are the two
 * tutorials, and index 3 is "Level 1" because 3 - 2 = 1.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "engine/platform/LogCapture.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/LevelCatalogue.hpp"
#include "game/flow/PaletteSetter.hpp"
#include "game/ui/UICoins.hpp"
#include "game/ui/UILevelUnavailable.hpp"
#include "tests/game/progress/GameFixture.hpp"

using namespace mf;

class GameManagerTest : public test::GameTest {};

TEST_F(GameManagerTest, AFreshInstallGoesStraightIntoTheFirstTutorial) {
  Begin();
  EXPECT_EQ(ui->CurrentState(), UIState::LoadingScreen) << "the curtain closes in the very first frame";
  EXPECT_FALSE(ProbeOf(UIState::Start)->Owner().ActiveSelf()) << "the start screen is never seen";
  Settle();
  EXPECT_EQ(CurrentLevelName(), "Tutorial 0");
  EXPECT_EQ(ui->CurrentState(), UIState::ActionPhase);
  EXPECT_EQ(cameraInits, 1) << "a normal start places the camera";
  EXPECT_EQ(roadMap, (std::vector<bool>{false}));
  EXPECT_EQ(loadingHides, 0);
  EXPECT_EQ(Level::Current(), manager->CurLevel()) << "the level reaches its game manager";
}

TEST_F(GameManagerTest, AReturningPlayerStaysOnTheStartScreenUntilPlay) {
  // Index 3 lies past the two tutorials, which is what makes the game wait on the start screen
  // instead of loading a level by itself.
  progress->SetLevelIndex(3);
  Begin();
  Settle();
  EXPECT_EQ(ui->CurrentState(), UIState::Start);
  EXPECT_EQ(manager->CurLevel(), nullptr);
  EXPECT_EQ(loadingHides, 1);
  EXPECT_FALSE(curtain->HasPendingCallback());

  ui->OnStartGameClick();
  Settle();
  EXPECT_EQ(CurrentLevelName(), "Level 1");
  EXPECT_EQ(ui->CurrentState(), UIState::ActionPhase);
}

TEST_F(GameManagerTest, AWinIsSavedBeforeTheWinScreenAndSurvivesQuitting) {
  // The process id in the name keeps test processes that run side by side out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("mintfall-win-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto file = PreferenceStore::Open(dir.string());
  // The store is swapped before the first write, so the index, the coins and the later win all
  // land in the file.
  progress->SetStore(file.get());
  progress->SetLevelIndex(2);
  progress->SetCoins(30);
  Begin(50);
  ui->OnStartGameClick();
  Settle();
  ASSERT_EQ(CurrentLevelName(), "Level 0");

  manager->CurLevel()->Win();  // the level reports its victory (no moves tracker: at once)
  ASSERT_EQ(ui->CurrentState(), UIState::Finish);
  // An assertion rather than an expectation, because the next lines index the first entry.
  ASSERT_EQ(ProbeOf(UIState::Finish)->Shown.size(), 1u);
  EXPECT_EQ(ProbeOf(UIState::Finish)->Shown[0].Level, 3) << "saved when the win screen shows";
  // 30 saved coins plus the reward of 50 given to Begin.
  EXPECT_EQ(ProbeOf(UIState::Finish)->Shown[0].Coins, 80);

  // Quit on the win screen: what the store file holds is what the next run reads.
  progress->SetStore(store.get());
  // Progress already points at the fixture's store again, so nothing still uses this one when it
  // is destroyed. It has to go before the folder is reopened, or the values could come from a live
  // object instead of the file.
  file.reset();
  auto reopened = PreferenceStore::Open(dir.string());
  // The fallback of -1 tells a missing key apart from a saved value.
  EXPECT_EQ(reopened->GetInt("Level", -1), 3);
  EXPECT_EQ(reopened->GetInt("Coins", -1), 80);
  reopened.reset();
  std::filesystem::remove_all(dir);
}

TEST_F(GameManagerTest, LosingChangesNothingAndRestartReplaysTheSameLevel) {
  progress->SetLevelIndex(3);
  progress->SetCoins(70);
  Begin();
  ui->OnStartGameClick();
  Settle();
  // Kept only to compare addresses; the restart destroys this level, so the pointer must not be
  // followed afterwards.
  Level* lost = manager->CurLevel();
  // The first argument says whether the level was won. The lose screen is up in the same call,
  // with no frame in between.
  manager->FinishLevel(false, false);
  EXPECT_EQ(ui->CurrentState(), UIState::Lose);
  EXPECT_EQ(progress->LevelIndex(), 3);
  EXPECT_EQ(progress->Coins(), 70);

  manager->Restart();
  Settle();
  EXPECT_EQ(CurrentLevelName(), "Level 1");
  EXPECT_NE(manager->CurLevel(), lost) << "a fresh copy of the same level";
  EXPECT_EQ(LevelObjects(), 1) << "the lost copy was destroyed";
  EXPECT_EQ(cameraInits, 1) << "a restart leaves the camera where it is";
  EXPECT_EQ(ui->CurrentState(), UIState::ActionPhase);
  EXPECT_EQ(progress->LevelIndex(), 3);
}

TEST_F(GameManagerTest, EndScreensLeadToTheNextTutorialOrBackToTheStartScreen) {
  Begin();
  Settle();
  ASSERT_EQ(CurrentLevelName(), "Tutorial 0");
  // The win moves the index from 0 to 1, which is still a tutorial, so the button loads the next
  // level directly and the road map does not step.
  manager->Win();
  ui->OnEndScreenBtnClick();
  Settle();
  EXPECT_EQ(CurrentLevelName(), "Tutorial 1") << "tutorials follow one another";
  EXPECT_EQ(roadMoves, 0);

  // Now the index becomes 2, the first regular level. The button therefore leads to the start
  // screen, with the level destroyed, the camera reset and the road moved one step.
  manager->Win();
  ui->OnEndScreenBtnClick();
  Settle();
  EXPECT_EQ(manager->CurLevel(), nullptr);
  EXPECT_EQ(LevelObjects(), 0);
  EXPECT_EQ(ui->CurrentState(), UIState::Start);
  EXPECT_EQ(roadMoves, 1);
  EXPECT_EQ(cameraResets, 1);
  EXPECT_EQ(roadMap.back(), true);
  EXPECT_EQ(bending.back(), true);
  EXPECT_EQ(progress->LevelIndex(), 2);
  // Two wins from an empty balance, at 50 coins each.
  EXPECT_EQ(progress->Coins(), 100);
}

TEST_F(GameManagerTest, AWinWithoutTransitionSkipsTheEndScreen) {
  progress->SetLevelIndex(3);
  Begin();
  ui->OnStartGameClick();
  Settle();
  // The second argument asks for no transition: the win is still saved, so index 3 becomes 4 and
  // "Level 2" loads without a click on the end screen.
  manager->FinishLevel(true, true);
  Settle();
  EXPECT_TRUE(ProbeOf(UIState::Finish)->Shown.empty());
  EXPECT_EQ(CurrentLevelName(), "Level 2");
  EXPECT_EQ(LevelObjects(), 1);
}

TEST_F(GameManagerTest, CheatsMoveTheSavedIndex) {
  progress->SetLevelIndex(3);
  Begin();
  // The saved index must stay at 3: a negative argument is ignored, not clamped to 0 and started.
  manager->StartByIndex(-1);
  EXPECT_EQ(progress->LevelIndex(), 3);
  EXPECT_EQ(manager->CurLevel(), nullptr) << "a negative index does nothing";

  manager->StartByIndex(4);
  EXPECT_EQ(CurrentLevelName(), "Level 2") << "at once, without the curtain";
  EXPECT_EQ(ui->CurrentState(), UIState::ActionPhase);
  frames.Frame();
  // This subscriber is the baseline for the zero below, which would prove nothing if the level had
  // never subscribed.
  ASSERT_EQ(ui->EnterStateEvent.SubscriberCount(), 1u) << "the level listens to the UI";
  // The count is read before another frame runs. The old level has to let go of the UI during the
  // replacement itself, and the new one has not subscribed yet.
  manager->StartByIndex(0);
  EXPECT_EQ(ui->EnterStateEvent.SubscriberCount(), 0u) << "the replaced level no longer answers";
  frames.Frame();
  EXPECT_EQ(CurrentLevelName(), "Tutorial 0");
  EXPECT_EQ(LevelObjects(), 1);

  // From index 0 there is nothing before, so the same tutorial is loaded again and the index stays
  // at 0.
  manager->MoveToPreviousLevel();
  Settle();
  EXPECT_EQ(progress->LevelIndex(), 0) << "never below 0";
  EXPECT_EQ(CurrentLevelName(), "Tutorial 0");
  manager->MoveToNextLevel();
  Settle();
  EXPECT_EQ(progress->LevelIndex(), 1);
  EXPECT_EQ(CurrentLevelName(), "Tutorial 1");
  EXPECT_EQ(LevelObjects(), 1);
}

TEST_F(GameManagerTest, HapticsFollowTheSavedSwitch) {
  Begin();
  manager->PlayHaptic(HapticPreset::MediumImpact);
  ASSERT_EQ(haptics->Played().size(), 1u);
  EXPECT_EQ(haptics->Played()[0], Haptics::PresetRumble(HapticPreset::MediumImpact));
  // The switch is read at the time of the call, so turning it off stops the next impulse and the
  // count stays at one.
  progress->SetHapticEnabled(false);
  manager->PlayHaptic(HapticPreset::HeavyImpact);
  EXPECT_EQ(haptics->Played().size(), 1u);
}

TEST_F(GameManagerTest, TopUpAndResetRefreshTheCoinCounter) {
  GameObject& canvas = frames.world.Create("canvas");
  UICoins& coins = UICoins::Create(canvas);
  extra[static_cast<int>(UIState::Start)].push_back(&coins);
  // Any index past the tutorials would do: the game must rest on the start screen, where the
  // counter is listed.
  progress->SetLevelIndex(4);
  progress->SetCoins(10);
  Begin();
  Settle();
  EXPECT_EQ(coins.ShownAmount(), 10);
  manager->TopUpWithUIRefresh(500);
  EXPECT_EQ(progress->Coins(), 510);
  EXPECT_EQ(coins.ShownAmount(), 510);

  // No Settle follows, so the counter and the first tutorial must both be there when the call
  // returns.
  manager->ResetSaves();
  EXPECT_EQ(coins.ShownAmount(), 0);
  EXPECT_EQ(CurrentLevelName(), "Tutorial 0") << "replays from the first level";
  // The key is gone, not written as 0, which leaves the store like that of a fresh install.
  EXPECT_FALSE(store->HasKey("Level"));
}

TEST_F(GameManagerTest, HugeSavedValuesNeitherWrapNorCrash) {
  progress->SetLevelIndex(INT_MAX);
  // Only 10 below the limit, so the reward of 50 would overflow a plain 32-bit sum; the balance
  // has to stop at INT_MAX, as the index does.
  progress->SetCoins(INT_MAX - 10);
  Begin(50);
  ui->OnStartGameClick();
  Settle();
  EXPECT_NE(manager->CurLevel(), nullptr) << "the rotation picks a level for any index";
  manager->Win();
  EXPECT_EQ(progress->LevelIndex(), INT_MAX);
  EXPECT_EQ(progress->Coins(), INT_MAX);
  // INT_MAX + INT_MIN is exactly -1. The top-up therefore adds negative amounts as they are and
  // does not stop at zero.
  manager->TopUpWithUIRefresh(INT_MIN);
  EXPECT_EQ(progress->Coins(), -1);
}

TEST_F(GameManagerTest, WinningADamagedNegativeIndexLeadsToTheNextLevel) {
  store->SetInt("Level", -7);  // written by something else: the manager itself clamps at 0
  Begin();
  ui->OnStartGameClick();
  Settle();
  // Adding one to the raw value would save -6 and leave the player stuck on level 0 for several
  // more wins.
  manager->Win();
  EXPECT_EQ(progress->LevelIndex(), 1) << "level 0 was played, so level 1 is next";
}

TEST_F(GameManagerTest, WithoutRegularLevelsTheTutorialsPlayThenTheStartScreenSaysSo) {
  // Emptied before Begin, so the whole session runs with the two tutorials alone.
  catalogue->SetLevels({});
  GameObject& canvas = frames.world.Create("canvas");
  UILevelUnavailable& message = UILevelUnavailable::Create(canvas);
  extra[static_cast<int>(UIState::Start)].push_back(&message);
  int noLevel = 0;
  Begin();
  // Subscribed ahead of both tutorials, so the final count of one also shows that merely arriving
  // on the start screen does not raise the event.
  auto sub = manager->NoLevelToPlay.Subscribe([&] { ++noLevel; });
  for (const char* tutorial : {"Tutorial 0", "Tutorial 1"}) {
    Settle();
    EXPECT_EQ(CurrentLevelName(), tutorial);
    manager->Win();
    ui->OnEndScreenBtnClick();
  }
  Settle();
  EXPECT_EQ(ui->CurrentState(), UIState::Start);
  EXPECT_TRUE(message.Owner().ActiveSelf()) << "the start screen explains there is nothing to play";

  // Capturing starts here so that the single warning counted below can only come from the click.
  LogCapture log;
  ui->OnStartGameClick();
  Settle();
  EXPECT_EQ(ui->CurrentState(), UIState::Start);
  EXPECT_EQ(manager->CurLevel(), nullptr);
  EXPECT_EQ(noLevel, 1);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("no level to play at level index 2"));
  EXPECT_TRUE(message.Owner().ActiveSelf());
}

TEST_F(GameManagerTest, TheShippedCatalogueCopiesRealLevelsIntoTheScene) {
  std::string error;
  auto shipped = LevelCatalogue::LoadOrError(ContentDatabase::Instance(), error);
  ASSERT_TRUE(shipped) << error;
  auto& palette = frames.world.Create("palette").AddComponent<PaletteSetter>();
  shipped->ApplyTo(*catalogue, &palette);
  // The number of tutorials is also the index of the first regular level, hence the comparison
  // with Levels[0] below.
  progress->SetLevelIndex(static_cast<int32_t>(shipped->Tutorials.size()));
  Begin();
  ui->OnStartGameClick();
  Settle();
  Level* level = manager->CurLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(CurrentLevelName(), shipped->Levels[0]->Name);
  ASSERT_NE(level->Field(), nullptr);
  // Checked before the win, because the win advances the saved index that selects the expected
  // palette.
  EXPECT_EQ(palette.Palette(), catalogue->PaletteFor(progress->LevelIndex()));
  manager->Win();
  ui->OnEndScreenBtnClick();
  Settle();
  EXPECT_EQ(LevelObjects(), 0) << "the field went with its level";
  EXPECT_EQ(ui->CurrentState(), UIState::Start);
}
