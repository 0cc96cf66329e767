/*
 * Checks how a saved level index picks a level and a palette, and how a catalogue document turns
 * into a filled container. The first fixture fills a LevelsContainer by hand with bare levels; the
 * second stores JSON documents in a database, loads them through LevelCatalogue and applies the
 * result to a container. GetLevelTemplate is more than a lookup: with a palette setter connected
 * it also recolours the world's materials, so the order of calls matters in the palette test. Load
 * errors are compared word for word, so a changed message needs a changed test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/Material.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/LevelFile.hpp"
#include "game/flow/LevelCatalogue.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PaletteSetter.hpp"
#include "tests/game/progress/GameFixture.hpp"

using namespace mf;
using json = nlohmann::json;

namespace {
// The red channel doubles as the smoothness, so one number per palette shows whether both colours
// and floats were copied.
std::shared_ptr<const PaletteHolder> Palette(const std::string& name, glm::vec4 color) {
  auto p = std::make_shared<PaletteHolder>();
  p->Name = name;
  Material m;
  m.SetColor(color);
  m.SetFloat("_Smoothness", color.r);
  p->Materials.push_back(m);
  return p;
}
}  // namespace

class CatalogueTest : public ::testing::Test {
protected:
  // Makes a new container on each call. The levels are named by their position from 0, which lets
  // a test read the chosen index off the name.
  LevelsContainer& Catalogue(int tutorials, int regular) {
    auto& c = frames.world.Create("catalogue").AddComponent<LevelsContainer>();
    c.SetTutorials(test::BareLevels("Tutorial", tutorials));
    c.SetLevels(test::BareLevels("Level", regular));
    return c;
  }
  // A null template becomes "none", so a failed lookup shows as a readable mismatch instead of a
  // crash.
  static std::string Chosen(const LevelTemplate* t) { return t ? t->Name : "none"; }

  test::Frames frames;
};

TEST_F(CatalogueTest, TheSavedIndexPicksTutorialsThenTheRotation) {
  LevelsContainer& c = Catalogue(3, 50);
  // With 3 tutorials and 50 levels, indices 3 to 52 play the list once. After that the level is
  // (index - 3 + 19) mod 50, where 19 is the skip in force when none is set: 53 gives 69 mod 50 =
  // 19, and 84 gives 100 mod 50 = 0. INT_MAX needs the sum in 64 bits, because INT_MAX - 3 + 19 no
  // longer fits in 32.
  const std::pair<int32_t, std::string> cases[] = {
      {0, "Tutorial 0"},
      {2, "Tutorial 2"},
      {3, "Level 0"},
      {52, "Level 49"},
      {53, "Level 19"},
      {83, "Level 49"},
      {84, "Level 0"},
      {-5, "Tutorial 0"},  // a damaged save
      {INT_MAX, "Level " + std::to_string((int64_t{INT_MAX} - 3 + 19) % 50)},
  };
  for (auto& [index, name] : cases) {
    EXPECT_EQ(Chosen(c.GetLevelTemplate(index)), name) << index;
    // Both lookups must agree on the level for the same index.
    EXPECT_EQ(Chosen(c.LevelFor(index)), name) << index;
  }
}

TEST_F(CatalogueTest, WithoutRegularLevelsOnlyTheTutorialsArePlayed) {
  LevelsContainer& c = Catalogue(3, 0);
  EXPECT_EQ(Chosen(c.GetLevelTemplate(2)), "Tutorial 2");
  // An empty list leaves nothing to rotate over, so the answer is null from the first index after
  // the tutorials up to the largest one.
  for (int32_t index : {3, 4, 1000, INT_MAX}) EXPECT_EQ(c.GetLevelTemplate(index), nullptr) << index;
  EXPECT_EQ(Catalogue(0, 0).GetLevelTemplate(0), nullptr);
}

TEST_F(CatalogueTest, PaletteGroupsRecolourTheWorldByRangeOfLevels) {
  LevelsContainer& c = Catalogue(0, 30);
  auto& setter = frames.world.Create("palette").AddComponent<PaletteSetter>();
  auto world = std::make_shared<Material>();
  setter.SetMaterials({world});
  c.SetPaletteSetter(&setter);
  auto first = Palette("first", {0.2f, 0, 0, 1}), second = Palette("second", {0.4f, 0, 0, 1});
  c.SetDefaultPalette(Palette("default", {0.9f, 0, 0, 1}));
  // A group runs from its start up to the next group's start: the first holds 0 to 9, the second
  // 10 to the end of the list at 29.
  c.SetPaletteGroups({{0, first}, {10, second}});

  // Index 0 comes last on purpose: it brings the first palette back, and the check after the loop
  // relies on finding it there.
  const std::pair<int32_t, const PaletteHolder*> cases[] = {
      {9, first.get()}, {10, second.get()}, {29, second.get()}, {0, first.get()}};
  for (auto [index, palette] : cases) {
    c.GetLevelTemplate(index);
    EXPECT_EQ(setter.Palette(), palette) << index;
    EXPECT_EQ(world->GetColor(), palette->Materials[0].GetColor()) << "copied onto the world material, " << index;
    EXPECT_FLOAT_EQ(world->GetFloat("_Smoothness"), palette->Materials[0].GetFloat("_Smoothness"));
  }
  c.GetLevelTemplate(30);  // past the regular list: no group holds it, the world keeps its palette
  EXPECT_EQ(setter.Palette(), first.get());
  EXPECT_EQ(c.PaletteFor(30), nullptr);

  c.SetPaletteGroups({});
  // Unlike before, 30 and 1000 also get a palette: without groups, the end of the list no longer
  // matters.
  for (int32_t index : {0, 30, 1000}) {
    c.GetLevelTemplate(index);
    EXPECT_EQ(setter.Palette(), c.DefaultPalette()) << "an empty group list always applies the default";
  }
}

// [SECTION] The catalogue file

class CatalogueFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Puts three tiny level documents in the database, so the catalogue's names resolve without
    // files on disk. The name is compared as a std::string because comparing two char pointers
    // would compare addresses.
    for (const char* name : {"Cat T", "Cat A", "Cat B"})
      db.AddDocument(std::string("levels/") + name, {{"LevelType", name == std::string("Cat T") ? "Tutorial" : "Bonus"},
                                                     {"Field",
                                                      {{"Columns", 2},
                                                       {"Rows", 1},
                                                       {"Grid", {". ."}},
                                                       {"CommonCoins", {{{"Data", "Coin 1"}, {"Probability", 1}}}}}}});
  }
  // The faultless catalogue that the tests start from. It names one palette material, so each
  // palette must hold exactly one entry.
  static json Valid() {
    json color = {{"_Color", {0.5, 0.6, 0.7}}};
    return {{"Tutorials", {"Cat T"}},
            {"Levels", {"Cat A", "Cat B"}},
            {"SkipLevelsForLoop", 1},
            {"TrophyRoadStartValue", 3},
            {"PaletteMaterials", {"Slot"}},
            {"DefaultPalette", {color}},
            {"PaletteGroups", {{{"StartFrom", 0}, {"Palette", {color}}}, {{"StartFrom", 2}, {"Palette", {color}}}}}};
  }
  // Reuses one document name, so each call must replace the catalogue of the call before. Only
  // ContentError is turned into text; another exception would fail the test.
  std::string ErrorOf(const json& catalogue) {
    db.AddDocument("levels/Test catalogue", catalogue);
    try {
      LevelCatalogue::Load(db, "levels/Test catalogue");
    } catch (const ContentError& e) {
      return e.what();
    }
    return "no error";
  }

  ContentDatabase db{Resources::Root()};
  test::Frames frames;
};

TEST_F(CatalogueFileTest, ALoadedCatalogueFillsTheContainerAndPlaysItsLevels) {
  db.AddDocument("levels/Test catalogue", Valid());
  LevelCatalogue loaded = LevelCatalogue::Load(db, "levels/Test catalogue");
  auto& container = frames.world.Create("catalogue").AddComponent<LevelsContainer>();
  auto& setter = frames.world.Create("palette").AddComponent<PaletteSetter>();
  auto slot = std::make_shared<Material>();
  // The catalogue knows materials by name only; this function turns a name into the real material
  // and gives null for an unknown one.
  loaded.ApplyTo(container, &setter, [&](const std::string& name) { return name == "Slot" ? slot : nullptr; });

  ASSERT_EQ(container.Tutorials().size(), 1u);
  ASSERT_EQ(container.Levels().size(), 2u);
  EXPECT_EQ(container.TrophyRoadStartValue(), 3);
  EXPECT_EQ(container.Levels()[1]->LevelType, LevelType::Bonus);
  EXPECT_EQ(container.LevelFor(3)->Name, "Cat B") << "past the list: (2 + skip 1) mod 2";
  // With one tutorial before the list, index 4 is 3 levels in: (3 + skip 1) mod 2 = 0, the first
  // level.
  EXPECT_EQ(container.LevelFor(4)->Name, "Cat A");

  // Called for its side effect too: it applies the palette checked next. The three-number colour
  // in the document gets an alpha of 1.
  const LevelTemplate* t = container.GetLevelTemplate(0);
  EXPECT_EQ(slot->GetColor(), glm::vec4(0.5f, 0.6f, 0.7f, 1.f)) << "the group's palette recoloured the slot";
  // The template holds only a build function; the level object comes into being here.
  Level* level = t->Build(frames.world, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->LevelType(), LevelType::Tutorial);
  EXPECT_NE(level->Field(), nullptr) << "built from the level file, field included";
}

TEST_F(CatalogueFileTest, EveryFaultNamesTheFileAndPointer) {
  const std::string file = "levels/Test catalogue.json: ";
  // Each case starts from a fresh valid catalogue and changes one field, so the reported fault can
  // only come from that change.
  auto with = [](auto change) {
    json j = Valid();
    change(j);
    return j;
  };
  // The pointer names the place where the fault is noticed. With "Cat A" among the tutorials, the
  // repeat is reported at /Levels/0, as the tutorials count as named first. A group starting at 0
  // after another at 0 is refused because the starts must rise strictly.
  const std::pair<json, std::string> cases[] = {
      {with([](json& j) { j["Levels"][1] = "Nope"; }),
       "/Levels/1: a level file name (\"Nope\" has no file levels/Nope.json)"},
      {with([](json& j) { j["Levels"][0] = "../Settings/Settings Facade"; }),
       "/Levels/0: a level file name (\"../Settings/Settings Facade\" has no file levels/../Settings/Settings "
       "Facade.json)"},
      {with([](json& j) { j["Tutorials"] = {"Cat A"}; }), "/Levels/0: a level file named only once in the catalogue"},
      {with([](json& j) { j["Levels"][0] = 4; }), "/Levels/0: a level file name"},
      {with([](json& j) { j.erase("Tutorials"); }), "/Tutorials: a required field \"Tutorials\""},
      {with([](json& j) { j["SkipLevelsForLoop"] = -1; }), "/SkipLevelsForLoop: a number of levels of at least 0"},
      {with([](json& j) { j["PaletteGroups"][1]["StartFrom"] = 0; }),
       "/PaletteGroups/1/StartFrom: a level index of at least 0, above the previous group's"},
      {with([](json& j) { j["DefaultPalette"] = json::array(); }),
       "/DefaultPalette: a palette of at least 1 materials, one per PaletteMaterials entry"},
      {with([](json& j) { j["DefaultPalette"][0]["_Color"] = "red"; }),
       "/DefaultPalette/0/_Color: a colour [r, g, b, a] or a number"},
      {with([](json& j) { j["Palettes"] = 1; }),
       "/Palettes: a known field (\"Palettes\" is not one; fields here: DefaultPalette, Levels, PaletteGroups, "
       "PaletteMaterials, SkipLevelsForLoop, TrophyRoadStartValue, Tutorials, VisualizedLoopsAmount)"},
  };
  for (auto& [catalogue, expected] : cases) EXPECT_EQ(ErrorOf(catalogue), file + expected);
  EXPECT_EQ(ErrorOf(with([](json& j) { j["Levels"] = json::array(); })), "no error")
      << "a catalogue without regular levels is allowed";
}

TEST_F(CatalogueFileTest, TheShippedCatalogueLoadsAndJoinsTheContentCheck) {
  std::string error;
  // A database of its own, so the loaded catalogue does not depend on the documents the fixture
  // added.
  ContentDatabase shipped(Resources::Root());
  auto loaded = LevelCatalogue::LoadOrError(shipped, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_FALSE(loaded->Levels.empty());
  LevelCatalogue::RegisterContentCheck();
  // The check is looked up at the back of the list, so it has to be the latest one registered.
  EXPECT_EQ(ContentCheck::Names().back(), "level catalogue");
  ContentCheck::Run("");
}
