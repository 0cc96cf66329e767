/*
 * Checks how goals turn into rows, trail colours and pictures. The fixture builds a panel by hand
 * and makes levels on request; Show binds the current level's goals to rows, UpdateProgress
 * changes a bound row and bounces the panel, and Hide drops the binding so that the next Show
 * starts afresh. The remaining tests colour trails and world icons from a coin's data and check
 * that the shipped goal sprites can be painted.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/content/SpriteData.hpp"
#include "game/content/TemplatesCollection.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/services/Services.hpp"
#include "game/ui/GoalTrailVfx.hpp"
#include "game/ui/ProceduralSprites.hpp"
#include "game/ui/UIGoalEntry.hpp"
#include "game/ui/UIGoalInWorldIcon.hpp"
#include "game/ui/UIGoals.hpp"
#include "game/ui/UISpriteResolver.hpp"
#include "tests/game/flow/FlowStubs.hpp"
#include "tests/game/ui/MovesDisplayFixture.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

namespace {
// The fields not named here keep their defaults, so an ice goal carries no coin target.
LevelGoal Ice(int amount) { return {.Type = GoalType::IceDestruction, .IceDestructionAmount = amount}; }
LevelGoal Evolution(const CoinData* target, int amount) {
  return {.Type = GoalType::Evolution, .EvolutionTarget = target, .CoinAmount = amount};
}

// A shipped coin kind with the goal colours and denomination the tests look for.
const CoinData& TestCoin(ContentDatabase& db) {
  // The document is copied and registered under another name, so the shipped coin keeps its own
  // values. The distinct colours show which field a row or trail was coloured from. The result is
  // a reference obtained from db, so callers keep db alive while they use it.
  nlohmann::json coin = db.Document("coins/Coin 5");
  coin["Denomination"] = 8;
  coin["DenominationColorForGoal"] = {0.1, 0.2, 0.3, 1.0};
  coin["GoalSpriteColor"] = {0.5, 0.6, 0.7, 1.0};
  coin["GoalTrailColor"] = {0.9, 0.1, 0.1, 1.0};
  db.AddDocument("coins/Goal Test 8", coin);
  return db.Coin("Goal Test 8");
}
}  // namespace

// A goals panel with four rows, each with a picture, a check mark, a progress text and a
// denomination label, and a level whose goals the panel shows.
class UIGoalsTest : public ::testing::Test {
protected:
  void SetUp() override {
    GameObject& root = frames.world.Create("goals");
    panel = &root.AddComponent<UIGoals>();
    // Without a delay, a test can hide the panel and show it again with no frames in between.
    panel->SetHideDelay(0.f);
    panel->SetBounceConfiguration(test::MovesDisplay::Bounce());
    std::vector<ObjectRef<UIGoalEntry>> rows;
    for (int i = 0; i < 4; ++i) {
      GameObject& row = frames.world.Create("row", &root.GetTransform());
      auto& entry = row.AddComponent<UIGoalEntry>();
      entry.SetImage(&frames.world.Create("image", &row.GetTransform()).AddComponent<Image>());
      entry.SetCompleteCg(&frames.world.Create("check", &row.GetTransform()).AddComponent<CanvasGroup>());
      entry.SetText(&frames.world.Create("text", &row.GetTransform()).AddComponent<Label>());
      entry.SetDenominationText(&frames.world.Create("number", &row.GetTransform()).AddComponent<Label>());
      // Green differs from the white and the coin colours used below, so a row that falls back to
      // its default can be recognised.
      entry.SetDefaultColor({0.f, 1.f, 0.f, 1.f});
      RectTransform::Of(row).SetAnchoredPosition({0.f, -100.f * static_cast<float>(i)});
      rows.emplace_back(&entry);
    }
    panel->SetUIGoalEntries(rows);
  }
  // The saved progress the panel reads: a catalogue of one regular level, so the level
  // index is the number of completed loops.
  PlayerProgressManager& Progress() {
    // The manager is created on first use, so tests that never ask for it run the panel without
    // any saved progress in the world. Later calls return the same one.
    if (!progress) {
      auto& catalogue = frames.world.Create("catalogue").AddComponent<LevelsContainer>();
      catalogue.SetLevels({std::make_shared<const LevelTemplate>(LevelTemplate{"Only"})});
      progress = &frames.world.Create("progress").AddComponent<PlayerProgressManager>();
      // The manager gets a plain pointer; the fixture's store member remains the owner.
      progress->SetStore(store.get());
      progress->SetLevelsContainer(&catalogue);
    }
    return *progress;
  }

  // Creates a level, configures it while inactive and then activates it. Both the level member and
  // the host move on to the newest level, while earlier ones stay in the world, which lets a test
  // replace one level with another.
  Level& MakeLevel(std::vector<LevelGoal> goals) {
    GameObject& go = frames.world.Create("level");
    go.SetActive(false);
    level = &go.AddComponent<Level>();
    host.Runs = level;
    level->SetGoals(std::move(goals));
    go.SetActive(true);
    return *level;
  }
  // The lookup result is used without a check, so the goal must already have a row; tests that
  // expect none call EntryOf themselves.
  UIGoalEntry& Row(const LevelGoal& goal) { return *panel->EntryOf(goal); }

  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();  // outlives the world
  test::Frames frames;
  test::LevelHostStub host;
  PlayerProgressManager* progress = nullptr;
  UIGoals* panel = nullptr;
  Level* level = nullptr;
};

TEST_F(UIGoalsTest, ShowSetsUpOneRowPerGoalAndReplacesThePreviousLevel) {
  Level& first = MakeLevel({Ice(3), Ice(1), Ice(2)});
  panel->Show();
  Level& second = MakeLevel({Ice(4), Evolution(nullptr, 6)});
  // The second level already exists while the panel still shows the first. Hiding clears the
  // initialized state, and the next Show then picks up the new goals.
  panel->Hide();
  EXPECT_FALSE(panel->Initialized());
  panel->Show();
  EXPECT_TRUE(panel->Initialized());
  EXPECT_EQ(panel->EntryOf(first.Goals()[0]), nullptr) << "the map forgets the previous goals";

  std::vector<bool> active;
  // The argument includes inactive rows; without it the unused rows would be missing from the
  // list.
  for (auto* row : panel->Owner().GetComponentsInChildren<UIGoalEntry>(true))
    active.push_back(row->Owner().ActiveSelf());
  // The first level used three rows and the second needs two, so the third must be switched off
  // again.
  EXPECT_EQ(active, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Row(second.Goals()[0]).GetText()->Text(), "0/4");
  EXPECT_EQ(Row(second.Goals()[1]).GetText()->Text(), "0/6");
  EXPECT_FALSE(Row(second.Goals()[1]).DenominationText()->Enabled()) << "no target: no number";
  EXPECT_EQ(Row(second.Goals()[1]).GetImage()->GetColor(), glm::vec4(0.f, 1.f, 0.f, 1.f));
}

TEST_F(UIGoalsTest, TheGoalsFlagOffKeepsThePanelAsItWas) {
  Level& l = MakeLevel({Ice(3)});
  // The flag is written to the saved progress before Show, which then has to leave the panel
  // alone.
  Progress().SetReachedGoalsTutorial(false);
  // Starting from an inactive panel makes a Show that went ahead visible in the checks.
  panel->Owner().SetActive(false);
  panel->Show();
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(panel->EntryOf(l.Goals()[0]), nullptr);
}

TEST_F(UIGoalsTest, ProgressBouncesThePanelEveryTimeAndMarksCompletionOnce) {
  Level& l = MakeLevel({Ice(2), Ice(5)});
  panel->Show();
  UIGoalEntry& row = Row(l.Goals()[0]);
  // The number is the total reached and not an increase: passing 1 and then 2 gives 1/2 and then
  // 2/2.
  panel->UpdateProgress(l.Goals()[0], 1);
  // The handle is kept so that the first bounce can still be examined after the second update has
  // started another.
  Tween firstBounce = panel->BounceTween();
  EXPECT_TRUE(firstBounce.IsActive());
  EXPECT_EQ(row.GetText()->Text(), "1/2");
  EXPECT_FALSE(row.CompleteBounce().IsActive());
  EXPECT_EQ(row.CompleteCg()->Alpha(), 0.f);

  panel->UpdateProgress(l.Goals()[0], 2);
  EXPECT_FALSE(firstBounce.IsActive()) << "the running bounce is replaced";
  // Reaching the amount starts the row's own bounce and the fade of its check mark, in addition to
  // the panel's bounce.
  EXPECT_TRUE(panel->BounceTween().IsActive());
  EXPECT_TRUE(row.CompleteBounce().IsActive());
  EXPECT_TRUE(row.CompleteFade().IsActive());
  EXPECT_EQ(row.GetText()->Text(), "2/2");

  // Shown again during play, the rows keep the level's counts.
  l.ProcessIceDestruction();
  // The direct UpdateProgress calls changed the row but not the level. The level has counted one
  // event, so showing the panel again takes the first row from 2/2 back to 1/2.
  panel->Hide();
  panel->Show();
  EXPECT_EQ(Row(l.Goals()[0]).GetText()->Text(), "1/2");
  EXPECT_EQ(Row(l.Goals()[1]).GetText()->Text(), "1/5") << "one event advances both ice goals";

  // Goals beyond the rows get none: their progress changes nothing.
  LevelGoal stranger = Ice(1);
  // An update that was accepted would start a new bounce, so an unchanged handle shows that the
  // call was ignored.
  Tween current = panel->BounceTween();
  panel->UpdateProgress(stranger, 1);
  EXPECT_EQ(panel->BounceTween(), current);
}

TEST_F(UIGoalsTest, EvolutionRowsShowTheDisplayedDenominationOfTheirLoop) {
  ContentDatabase db(Resources::Root());
  const CoinData& coin = TestCoin(db);
  Level& l = MakeLevel({Evolution(&coin, 3)});
  for (int loop : {0, 2}) {
    // The index is set before Show because the row's number is worked out when the rows are set
    // up.
    Progress().SetLevelIndex(loop);
    panel->Show();
    UIGoalEntry& row = Row(l.Goals()[0]);
    EXPECT_TRUE(row.DenominationText()->Enabled());
    EXPECT_EQ(row.DenominationText()->Text(), loop == 0 ? "8" : "48");
    EXPECT_EQ(row.DenominationText()->GetColor(), coin.DenominationColorForGoal());
    EXPECT_EQ(row.GetImage()->GetColor(), coin.GoalSpriteColor());
    // Hiding drops the rows' set-up, so the next round's Show reads the new loop.
    panel->Hide();
  }
  // The number for a later loop is for display; the coin's own denomination must stay 8.
  EXPECT_EQ(coin.Denomination(), 8);
}

TEST_F(UIGoalsTest, TrailsColourThemselvesAndTheirChildren) {
  ContentDatabase db(Resources::Root());
  const CoinData& coin = TestCoin(db);
  LevelGoal goal = Evolution(&coin, 3);
  // The three trails start from one white material, which would reveal a trail that painted the
  // shared material in place of a copy.
  auto shared = std::make_shared<Material>();
  shared->SetColor(glm::vec4(1.f));
  auto makeTrail = [&](const char* name) -> GoalTrailVfx& {
    GameObject& go = frames.world.Create(name);
    go.AddComponent<ParticleSystem>().PlayOnAwake = false;
    go.AddComponent<MeshRenderer>().SetMaterial(shared);
    return go.AddComponent<GoalTrailVfx>();
  };
  GoalTrailVfx& trail = makeTrail("trail");
  GoalTrailVfx& a = makeTrail("child a");
  GoalTrailVfx& b = makeTrail("child b");
  // The list includes the trail itself, so colouring the children must also come to an end when a
  // trail is its own child.
  trail.SetChildVfxs({&a, &b, &trail});
  trail.UpdateMaterialColor(goal);
  for (GoalTrailVfx* t : {&trail, &a, &b}) {
    EXPECT_EQ(t->Emitter()->StartColor, coin.GoalTrailColor());
    EXPECT_EQ(t->Renderer()->GetMaterial()->GetColor(), coin.GoalTrailColor());
    EXPECT_NE(t->Renderer()->GetMaterial(), shared) << "each trail colours its own copy";
  }
  // The shared material is still white after three trails were coloured.
  EXPECT_EQ(shared->GetColor(), glm::vec4(1.f));

  // The shipped trail, coloured through the field's seam, head and glints alike.
  UIGoals::ConnectTrails();
  GameObject* shipped = frames.world.Instantiate(GoalTrailVfx::TemplateName, nullptr, glm::vec3(0.f));
  ASSERT_NE(shipped, nullptr);
  Services::GoalTrails.Get().ColorTrail(*shipped, goal);
  for (auto* t : shipped->GetComponentsInChildren<GoalTrailVfx>())
    EXPECT_EQ(t->Emitter()->StartColor, coin.GoalTrailColor()) << t->Owner().Name();
  EXPECT_EQ(shipped->GetComponent<MeshRenderer>()->GetMaterial()->GetColor(), coin.GoalTrailColor());
  // The service is global and would otherwise stay connected for later tests.
  Services::GoalTrails.Disconnect();

  GameObject& iconGo = frames.world.Create("icon");
  auto& image = iconGo.AddComponent<Image>();
  auto& icon = iconGo.AddComponent<UIGoalInWorldIcon>();
  // Starting from a fully clear image shows that Initialize sets the opacity too. An ice goal has
  // no coin colour and gives plain white, while the coin goal brings its sprite colour.
  image.SetColor({0.f, 0.f, 0.f, 0.f});
  icon.Initialize(Ice(1));
  EXPECT_EQ(image.GetColor(), glm::vec4(1.f));
  icon.Initialize(goal);
  EXPECT_EQ(image.GetColor(), coin.GoalSpriteColor());
}

TEST(ProceduralSprites, EveryShippedGoalPictureIsPainted) {
  // The shared database is used here, since the subject is the shipped content and not documents
  // added by a test.
  ContentDatabase& db = ContentDatabase::Instance();
  std::vector<const SpriteData*> pictures;
  const TemplatesCollection& templates = SettingsFacade::Instance()->TemplatesCollection();
  pictures = {templates.IceGoalSprite(), templates.LockedGoalSprite(), templates.BarrelGoalSprite()};
  // A coin without a goal picture would add a null entry, which the assertion in the loop below
  // turns into a failure before it is dereferenced.
  for (const std::string& id : db.Ids("coins")) pictures.push_back(db.Coin(id).GoalSprite());
  for (const SpriteData* data : pictures) {
    ASSERT_NE(data, nullptr);
    // Pictures that are not painted by code need no painter, so they are passed over once they are
    // known to exist.
    if (!data->IsProcedural()) continue;
    EXPECT_TRUE(ProceduralSprites::Has(data->Procedural())) << data->Id();
    Sprite sprite = UISpriteResolver::Resolve(data);
    ASSERT_TRUE(sprite.Texture) << data->Id();
    EXPECT_EQ(sprite.Name, data->Procedural());
  }
}
