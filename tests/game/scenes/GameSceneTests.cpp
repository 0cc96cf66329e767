// The game scene as composed for `mintfall`: the first launch, the screens of each state as
// a level is played through them, and every shipped level in the game's own interface.
#include <climits>
#include <filesystem>
#include <unistd.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/LogCapture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/autoplay/AutoplayBot.hpp"
#include "game/field/FieldReferer.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/MovesTracker.hpp"
#include "game/presentation/LevelTransitionController.hpp"
#include "game/road/RoadController.hpp"
#include "game/road/SplineNodeRenderer.hpp"
#include "game/scenes/StartScreen.hpp"
#include "game/ui/RestartButton.hpp"
#include "game/ui/BoosterButton.hpp"
#include "game/ui/UIBoosters.hpp"
#include "game/autoplay/StateShots.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CutoutOverlay.hpp"
#include "game/ui/UICoins.hpp"
#include "game/ui/UIGoals.hpp"
#include "game/ui/UILevelIndicator.hpp"
#include "game/ui/UILevelTitle.hpp"
#include "game/ui/UILevelUnavailable.hpp"
#include "game/ui/UILoseScreen.hpp"
#include "game/ui/UIMovesTracker.hpp"
#include "game/ui/UIWinScreen.hpp"
#include "tests/game/scenes/GameSceneFixture.hpp"

using namespace mf;
using mf::test::GameSceneTest;

namespace {
std::string TextOf(const UIElement* element) {
  const Label* label = element->Owner().GetComponentInChildren<Label>(true);
  return label ? label->Text() : "";
}
}  // namespace

TEST_F(GameSceneTest, ANewPlayerGoesStraightIntoTheFirstTutorialLevel) {
  Begin();
  const CanvasGroup* startGroup = scene.Start->Owner().GetComponent<CanvasGroup>();
  bool startSeen = false;
  ASSERT_TRUE(RunUntil([&] {
    startSeen = startSeen || scene.Start->IsShown() || startGroup->Alpha() > 0.f;
    return GameScene::FieldAcceptsTaps();
  }));
  EXPECT_FALSE(startSeen) << "the start screen never shows for a new player";
  EXPECT_EQ(LevelName(), "Tutorial 1");
  EXPECT_EQ(State(), UIState::ActionPhase);
  EXPECT_TRUE(Visible(scene.Hud.Goals));
  EXPECT_TRUE(Visible(scene.Hud.Moves));
  EXPECT_TRUE(Visible(scene.Restart));
  EXPECT_FALSE(Visible(scene.Title)) << "tutorial levels carry no title";
  EXPECT_EQ(store->HasKey("Level"), false) << "starting a level saves nothing";
}

// A returning player at the first regular level: the start screen, play, win, back to the
// start screen, each screen seen by the bot that presses through them.
TEST_F(GameSceneTest, EachStateShowsItsScreens) {
  store->SetInt("Level", 3);
  store->SetInt("Coins", 7);
  Begin();
  AutoplayBot& bot = Bot();
  double enteredAt = 0;
  int32_t savedLevelAtFinish = -1, savedCoinsAtFinish = -1;
  Subscription states = scene.UI->EnterStateEvent.Subscribe([&](UIState state) {
    enteredAt = Time::GameTime();
    if (state == UIState::Finish) {
      savedLevelAtFinish = store->GetInt("Level");
      savedCoinsAtFinish = store->GetInt("Coins");
    }
  });
  // Every screen stays half a second before the bot may press on.
  bot.SetHold([&] { return Time::GameTime() - enteredAt < 0.6; });
  auto settledIn = [&](UIState state) {
    return RunUntil([&] { return State() == state && Time::GameTime() - enteredAt >= 0.5; }, 600.0);
  };

  ASSERT_TRUE(settledIn(UIState::Start));
  EXPECT_TRUE(Visible(scene.Start));
  EXPECT_TRUE(scene.Start->PlayButton()->Owner().ActiveSelf());
  EXPECT_EQ(TextOf(scene.Indicator), "Level 4") << "the indicator counts the tutorials";
  // The road's node of the level to play (the one the marker steps to) shows the same number.
  const Spline* road = scene.Road->Owner().GetComponentInChildren<Spline>();
  ASSERT_TRUE(road);
  EXPECT_EQ(road->NodeAt(5)->GetComponent<SplineNodeRenderer>()->Label(), "4");
  EXPECT_TRUE(Visible(scene.Coins));
  EXPECT_EQ(scene.Coins->ShownAmount(), 7);
  EXPECT_FALSE(Visible(scene.NoLevelMessage));
  EXPECT_FALSE(Visible(scene.Hud.Goals));
  EXPECT_FALSE(Visible(scene.Restart));

  ASSERT_TRUE(settledIn(UIState::ActionPhase));
  EXPECT_EQ(LevelName(), "Level 1");
  for (const UIElement* element :
       std::vector<const UIElement*>{scene.Hud.Goals, scene.Hud.Moves, scene.Restart, scene.Title})
    EXPECT_TRUE(Visible(element)) << element->Owner().Name();
  EXPECT_EQ(TextOf(scene.Title), TextOf(scene.Indicator)) << "title and indicator agree on the number";
  EXPECT_EQ(TextOf(scene.Title), "Level 4");
  EXPECT_FALSE(Visible(scene.Start));
  EXPECT_TRUE(Visible(scene.Coins)) << "the player sees the coins boosters are paid with";
  EXPECT_TRUE(scene.MainCamera->IsOrthographic());

  ASSERT_TRUE(settledIn(UIState::Finish));
  EXPECT_EQ(savedLevelAtFinish, 4) << "the win is saved before the win screen shows";
  EXPECT_EQ(savedCoinsAtFinish, 7 + GameScene::CoinsAddByLevel);
  EXPECT_TRUE(Visible(scene.WinScreen));
  EXPECT_TRUE(Visible(scene.Coins));
  EXPECT_FALSE(Visible(scene.Hud.Goals));
  EXPECT_FALSE(Visible(scene.Restart));

  ASSERT_TRUE(settledIn(UIState::Start));
  EXPECT_EQ(TextOf(scene.Indicator), "Level 5");
  EXPECT_EQ(scene.Coins->ShownAmount(), 7 + GameScene::CoinsAddByLevel);
  EXPECT_FALSE(scene.MainCamera->IsOrthographic());
  EXPECT_EQ(scene.Manager->CurLevel(), nullptr) << "the won level went with the curtain";
  EXPECT_EQ(bot.Wins(), 1);
}

TEST_F(GameSceneTest, ALostLevelShowsItsGoalsAndIsRetriedUnchanged) {
  LevelCatalogue catalogue = Shipped();
  auto shortOfMoves = std::make_shared<LevelFile>(*catalogue.Levels.front());
  shortOfMoves->Name = "Two Moves";
  shortOfMoves->Moves = 2;
  catalogue.Tutorials.clear();
  catalogue.Levels = {shortOfMoves};
  store->SetInt("Coins", 30);
  Begin(catalogue);
  AutoplayBot& bot = Bot();
  int actionPhases = 0;
  Subscription states =
      scene.UI->EnterStateEvent.Subscribe([&](UIState s) { actionPhases += s == UIState::ActionPhase; });

  ASSERT_TRUE(RunUntil([&] { return State() == UIState::Lose && bot.Presses() > 0 && Visible(scene.LoseScreen); }));
  EXPECT_TRUE(Visible(scene.Hud.Goals)) << "the player sees what was missing";
  EXPECT_FALSE(Visible(scene.Restart));
  ASSERT_TRUE(RunUntil([&] { return actionPhases == 2; }));
  EXPECT_EQ(LevelName(), "Two Moves");
  EXPECT_EQ(store->GetInt("Level"), 0);
  EXPECT_EQ(store->GetInt("Coins"), 30);
}

// Every level of the catalogue in the game's interface: each goal has its row in the goals
// panel, and every slot can be tapped (no HUD element lies over it).
TEST_F(GameSceneTest, EveryShippedLevelShowsItsGoalsAndCanBeTappedEverywhere) {
  Begin();
  ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  const int32_t count = static_cast<int32_t>(scene.Catalogue->Tutorials().size() + scene.Catalogue->Levels().size());
  for (int32_t index = 0; index < count; ++index) {
    scene.Manager->StartByIndex(index);
    ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); })) << "level index " << index;
    const Level& level = *scene.Manager->CurLevel();
    const std::string name = level.Owner().Name();
    for (const LevelGoal& goal : level.Goals())
      EXPECT_NE(scene.Hud.Goals->EntryOf(goal), nullptr) << name << ": a goal without a row in the goals panel";
    const PlayingField& field = *level.Field();
    for (int x = 0; x < field.Columns(); ++x)
      for (int y = 0; y < field.Rows(); ++y) {
        const FieldSlot* slot = field.SlotAt({x, y});
        if (!slot || slot->IsVoid()) continue;
        const glm::vec2 point(scene.MainCamera->WorldToScreenPoint(slot->GetTransform().Position()));
        EXPECT_FALSE(UISystem::Get().IsPointerOverUI(point))
            << name << " (" << x << ", " << y << ") lies under the HUD";
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(*world, scene.MainCamera->ScreenPointToRay(point), 100.f, &hit))
            << name << " (" << x << ", " << y << ")";
        const FieldReferer* referer = hit.Object->GetComponent<FieldReferer>();
        ASSERT_NE(referer, nullptr) << name;
        EXPECT_EQ(referer->GetFieldSlot(), slot) << name << " (" << x << ", " << y << ")";
      }
  }
}

TEST_F(GameSceneTest, WithoutRegularLevelsTheStartScreenExplainsAndOffersNoPlay) {
  LevelCatalogue catalogue = Shipped();
  catalogue.Levels.clear();
  store->SetInt("Level", static_cast<int32_t>(catalogue.Tutorials.size()));
  Begin(catalogue);
  AutoplayBot& bot = Bot();
  bot.SetPatience(20.0);
  LogCapture log;
  ASSERT_TRUE(RunUntil([&] { return bot.Failed(); }, 60.0));
  EXPECT_EQ(State(), UIState::Start);
  EXPECT_TRUE(Visible(scene.NoLevelMessage));
  EXPECT_FALSE(scene.Start->PlayButton()->Owner().ActiveSelf());
  EXPECT_EQ(bot.Presses(), 0);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("no level to play")) << log.Lines().front().Text;
}

TEST_F(GameSceneTest, DamagedSavedIndicesPlayAsTheCatalogueRules) {
  struct Case {
    int32_t Saved;
    std::string Plays;
  };
  // 3 tutorials, 12 regular levels, the rotation after the first pass shifted by 2.
  const Case cases[] = {{-7, "Tutorial 1"}, {3 + 12, "Level 3"}, {INT_MAX, "Level 7"}};
  for (const Case& c : cases) {
    TearDown();
    world = std::make_unique<World>();
    SetUp();
    store->SetInt("Level", c.Saved);
    Begin();
    AutoplayBot& bot = Bot();
    ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); })) << c.Saved;
    EXPECT_EQ(LevelName(), c.Plays) << c.Saved;
    EXPECT_FALSE(bot.Failed());
  }
}

// mintfall --level FILE: one level through the game's own screens; the random bot loses it,
// the lose screen shows and Retry plays the same level again from a full budget.
TEST_F(GameSceneTest, ALevelPlayedOnItsOwnEndsOnTheLoseScreenAndRetryReplaysIt) {
  scene = GameScene::BuildForLevel(*world, "assets/levels/Level 4.json");
  AutoplayBot& bot = Bot();
  bot.SetStrategy(AutoplayBot::Strategy::Random);
  bool held = true, replaying = false;
  bot.SetHold([&] { return (held && State() == UIState::Lose) || (replaying && State() == UIState::ActionPhase); });
  ASSERT_TRUE(RunUntil([&] { return State() == UIState::ActionPhase; }, 10.0)) << "play starts at once";
  EXPECT_EQ(LevelName(), "Level 4");
  ASSERT_TRUE(RunUntil([] { return GameScene::FieldAcceptsTaps(); }));
  const int32_t budget = MovesTracker::Instance->MovesLeft();
  ASSERT_GT(budget, 0);
  ASSERT_TRUE(RunUntil([&] { return State() == UIState::Lose; }, 900.0));
  EXPECT_TRUE(Visible(scene.LoseScreen));
  EXPECT_EQ(MovesTracker::Instance->MovesLeft(), 0);
  RunUntil([] { return false; }, 1.0);
  held = false;  // the bot presses Retry, and then waits
  replaying = true;
  // While the curtain is anything but closed, the old board shows without the lose screen
  // over it, and the new board shows only once it has set itself up: no slot shows a lock
  // it does not have.
  const CanvasGroup* curtain = scene.Curtain->Owner().GetComponentInChildren<CanvasGroup>(true);
  ASSERT_NE(curtain, nullptr);
  const Level* lost = scene.Manager->CurLevel();
  bool replaced = false;
  for (int frame = 0; frame < 20 * 60 && !(replaced && curtain->Alpha() <= 0.f); ++frame) {
    SimRunner::Frame();
    const Level* now = scene.Manager->CurLevel();
    replaced = replaced || (now && now != lost);
    if (curtain->Alpha() >= 1.f || !now) continue;
    if (replaced) {
      for (const FieldSlot* slot : now->Owner().GetComponentsInChildren<FieldSlot>()) {
        const GameObject* lock = slot->GetParts().LockContent.Get();
        ASSERT_FALSE(lock && lock->ActiveInHierarchy() && !slot->Locked()) << "frame " << frame;
      }
    } else if (scene.Curtain && curtain->Alpha() > 0.f) {
      EXPECT_FALSE(Visible(scene.LoseScreen)) << "frame " << frame;
    }
  }
  EXPECT_TRUE(replaced);
  ASSERT_TRUE(RunUntil([&] { return State() == UIState::ActionPhase; }, 20.0));
  EXPECT_EQ(LevelName(), "Level 4");
  EXPECT_EQ(MovesTracker::Instance->MovesLeft(), budget);
  EXPECT_EQ(store->GetInt("Level"), 0) << "a loss keeps the index";
}

// mintfall --level FILE titles the level it plays as the game would: a shipped level by the
// number the player knows it by from the game (however its path is spelled), a tutorial not at all, and
// any other file by its name.
TEST_F(GameSceneTest, ALevelPlayedOnItsOwnIsTitledAsThatLevel) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mintfall-title-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file("assets/levels/Level 4.json", dir / "My Trial.json",
                             std::filesystem::copy_options::overwrite_existing);
  struct Case {
    std::filesystem::path file;
    std::string title;
    bool shown;
  };
  // The game counts its regular levels from the catalogue's start value.
  const int32_t first = Shipped().TrophyRoadStartValue;
  const std::string twelfth = "Level " + std::to_string(first + 11), firstLevel = "Level " + std::to_string(first);
  for (const Case& c : {Case{"assets/levels/Level 12.json", twelfth, true},
                        Case{"assets/levels/../levels/Level 1.json", firstLevel, true},
                        Case{"assets/levels/Tutorial 2.json", "", false},
                        Case{dir / "My Trial.json", "My Trial", true}}) {
    EngineContext::Reset();
    world = std::make_unique<World>();
    SimRunner::ResetRun(3);
    PreferenceStore::SetInstance(PreferenceStore::InMemory());
    scene = GameScene::BuildForLevel(*world, c.file);
    ASSERT_TRUE(RunUntil([&] { return State() == UIState::ActionPhase && GameScene::FieldAcceptsTaps(); }, 20.0))
        << c.file;
    EXPECT_EQ(Visible(scene.Title), c.shown) << c.file;
    if (c.shown) {
      EXPECT_EQ(TextOf(scene.Title), c.title) << c.file;
    }
  }
  std::filesystem::remove_all(dir);
}

// Every element of the play screen keeps clear of the others and of the screen's edges, on
// a short and on a tall phone; the coin counter goes back to the top of the menus after play.
TEST_F(GameSceneTest, PlayScreenElementsDoNotOverlap) {
  store->SetInt("Level", 3);
  Begin();
  Bot();  // presses play on the start screen
  ASSERT_TRUE(RunUntil([&] { return GameScene::FieldAcceptsTaps(); }, 120.0));
  const GameObject* gear = nullptr;
  for (GameObject* root : world->ActiveScene().Roots())
    for (Button* b : root->GetComponentsInChildren<Button>())
      if (b->Owner().Name() == "PlaySettingsButton") gear = &b->Owner();
  ASSERT_TRUE(gear);
  std::vector<const GameObject*> elements{&scene.Hud.Goals->Owner(), &scene.Hud.Moves->Owner(), &scene.Title->Owner(),
                                          &scene.Coins->Owner(),      &scene.Restart->Owner(),    gear};
  for (const GameObject* e : elements) EXPECT_TRUE(e->ActiveInHierarchy()) << e->Name();

  for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(540, 1170)}) {
    UISystem::Get().SetScreenSize(screen);
    std::vector<UIRect> rects;
    for (const GameObject* e : elements) {
      UIRect r = RectTransform::Of(const_cast<GameObject&>(*e)).ScreenRect();
      EXPECT_TRUE(r.Min.x >= 0 && r.Min.y >= 0 && r.Max().x <= screen.x && r.Max().y <= screen.y)
          << e->Name() << " leaves the " << screen.x << "x" << screen.y << " screen";
      rects.push_back(r);
    }
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const UIRect &a = rects[i], &b = rects[j];
        const bool overlap = a.Min.x < b.Max().x && b.Min.x < a.Max().x && a.Min.y < b.Max().y && b.Min.y < a.Max().y;
        EXPECT_FALSE(overlap) << elements[i]->Name() << " and " << elements[j]->Name() << " at " << screen.x << "x"
                              << screen.y;
      }
  }
  UISystem::Get().SetScreenSize({540, 960});
  const glm::vec2 inPlay = RectTransform::Of(scene.Coins->Owner()).ScreenRect().Center();
  scene.UI->ChangeState(UIState::Start);
  const glm::vec2 inMenus = RectTransform::Of(scene.Coins->Owner()).ScreenRect().Center();
  EXPECT_NEAR(inMenus.x, 270.f, 1.f) << "centred at the top of the menus";
  EXPECT_LT(inMenus.y, inPlay.y);
}

// What --shot-on BoosterHint relies on: asked for the hint, the bot selects a booster, the
// screen reads as the hint with its cut-out round the field while the bot holds, and once
// let go the bot uses the booster on its next tap.
TEST_F(GameSceneTest, TheBotShowsABoosterHintAndThenUsesTheBooster) {
  store->SetInt("Level", 12);  // every booster unlocked
  Begin();
  AutoplayBot& bot = Bot();
  bool pictureTaken = false;
  bot.SetBoosterHintWanted([&] { return !pictureTaken; });
  bot.SetHold([&] { return !pictureTaken && StateShots::CurrentScreen() == "BoosterHint"; });
  ASSERT_TRUE(RunUntil([&] { return StateShots::CurrentScreen() == "BoosterHint"; }, 120.0));
  const UIBoosters* panel = UIBoosters::Instance.Get();
  ASSERT_TRUE(panel);
  const BoosterType chosen = panel->SelectedBooster();
  EXPECT_NE(chosen, BoosterType::None);
  const CutoutOverlay* dim = scene.Hud.HudCanvas->Owner().GetComponentInChildren<CutoutOverlay>(true);
  ASSERT_TRUE(dim);
  RunUntil([] { return false; }, 1.0);
  EXPECT_EQ(panel->SelectedBooster(), chosen) << "held while the picture is due";
  for (int b = 1; b <= 3; ++b) {
    const auto type = static_cast<BoosterType>(b);
    EXPECT_EQ(panel->ButtonForType(type)->Selected(), type == chosen) << "only the chosen button wears the ring";
  }
  ASSERT_EQ(dim->Holes().size(), 1u) << "the field stays lit";
  EXPECT_TRUE(dim->CutoutEnabled());

  auto uses = [&] { return scene.Progress->Booster1Uses() + scene.Progress->Booster2Uses() + scene.Progress->Booster3Uses(); };
  const int32_t usesBefore = uses();
  pictureTaken = true;
  ASSERT_TRUE(RunUntil([&] { return panel->SelectedBooster() == BoosterType::None; }, 30.0));
  EXPECT_EQ(uses(), usesBefore - 1) << "the booster was used";
}
