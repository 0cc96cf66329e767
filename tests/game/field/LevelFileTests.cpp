// Level files: what they carry, computed slot positions, and one-line errors for bad input.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/LevelFile.hpp"
#include "tests/game/field/FieldFixture.hpp"

using namespace mf;
using mf::testing::FieldTest;

namespace {
// A complete, valid level that the tests read as it is or spoil in one place. Grid carries the
// voids, ice, locks and barrels, top row first; CellDetails adds names, coins and positions by [x,
// y], with y counted from the bottom.
nlohmann::json SmallLevel() {
  return nlohmann::json::parse(R"({
    "LevelType": "Bonus",
    "Moves": 12,
    "MovesEnabled": false,
    "MovesUnlimited": true,
    "OrthographicCameraSize": 4.5,
    "TutorialAct": "TutorialWoodenCoin",
    "APCameraLocation": {"Position": [0, 9, -7], "EulerAngles": [52, 0, 0]},
    "Goals": [{"Type": "IceDestruction", "IceDestructionAmount": 2}],
    "Field": {
      "Columns": 3, "Rows": 2, "RowOffset": 0.3, "VerticalDistance": 0.8, "CoinYOffset": 0.12,
      "Grid": ["#  I2  L4+I1", "  .  B  ."],
      "CellDetails": [
        {"At": [0, 0], "Name": "Corner", "CoinsSpawnConfig": [["Coin 1", "Coin 2"], []]},
        {"At": [2, 0], "HasUniqueCoin": true, "UniqueCoinData": "Wooden Coin", "Position": [5, 0, 5]}
      ],
      "CommonCoins": [{"Data": "Coin 1", "Probability": 2}, {"Data": "Coin 2", "Probability": 1}],
      "UniqueCoins": [{"Data": "Crystal Coin", "Probability": 20}],
      "MaxCoinsInStack": 3,
      "MaxObstaclesOnField": 2
    }
  })");
}

// Reads the level and returns the error text, or "no error", which matches none of the expected
// beginnings. Exceptions other than ContentError pass through and fail the test.
std::string ErrorOf(const nlohmann::json& json) {
  try {
    LevelFile::Read(JsonReader(json, "levels/Test.json"), ContentDatabase::Instance());
  } catch (const ContentError& error) {
    return error.what();
  }
  return "no error";
}
}  // namespace

TEST_F(FieldTest, LevelFileCarriesTheLevelAndItsField) {
  LevelFile level = LevelFile::Read(JsonReader(SmallLevel(), "levels/Test.json"), ContentDatabase::Instance());
  EXPECT_EQ(level.LevelType, LevelType::Bonus);
  EXPECT_EQ(level.Moves, 12);
  EXPECT_FALSE(level.MovesEnabled);
  EXPECT_TRUE(level.MovesUnlimited);
  EXPECT_FLOAT_EQ(level.OrthographicCameraSize, 4.5f);
  EXPECT_EQ(level.TutorialAct.Act, "TutorialWoodenCoin");
  EXPECT_EQ(level.APCameraLocation.Position, glm::vec3(0, 9, -7));
  ASSERT_EQ(level.Goals.size(), 1u);
  EXPECT_EQ(level.Goals[0].IceDestructionAmount, 2);

  const FieldDesign& f = level.Field;
  EXPECT_EQ(f.Columns, 3);
  EXPECT_EQ(f.Rows, 2);
  EXPECT_FLOAT_EQ(f.CoinYOffset, 0.12f);
  EXPECT_EQ(f.MaxCoinsInStack, 3);
  EXPECT_EQ(f.MaxObstaclesOnField, 2);
  // The # opens the first Grid line, and that line is y = 1 in a field of two rows.
  EXPECT_TRUE(f.At(0, 1).Void);
  EXPECT_TRUE(f.At(1, 1).CoveredInIce);
  EXPECT_EQ(f.At(1, 1).IceStages, 2);
  EXPECT_TRUE(f.At(2, 1).Locked && f.At(2, 1).CoveredInIce);
  EXPECT_EQ(f.At(2, 1).AmountForUnlock, 4);
  EXPECT_TRUE(f.At(1, 0).HasBarrel);
  EXPECT_EQ(f.At(0, 0).Name, "Corner");
  // The empty second list is kept as a stack without coins; dropping it would shift whatever
  // follows in an ordered sequence.
  ASSERT_EQ(f.At(0, 0).CoinsSpawnConfig.OrderedSequence.size(), 2u);
  EXPECT_EQ(f.At(0, 0).CoinsSpawnConfig.OrderedSequence[0].StackedCoins.size(), 2u);
  EXPECT_TRUE(f.At(0, 0).CoinsSpawnConfig.OrderedSequence[1].StackedCoins.empty());
  EXPECT_TRUE(f.At(2, 0).HasUniqueCoin);
  // A cell with a unique coin of its own does not draw from a spawn configuration.
  EXPECT_FALSE(f.At(2, 0).CanUseSpawnConfig());
  EXPECT_EQ(*f.At(2, 0).Position, glm::vec3(5, 0, 5));
  EXPECT_EQ(f.CommonCoins.size(), 2u);
  EXPECT_EQ(f.UniqueCoins.size(), 1u);

  // Without a position, odd rows sit 2 x RowOffset to the right of even rows.
  const glm::vec3 even = LevelFile::ComputedSlotPosition(f, 1, 0);
  // Both slots are in column 1, so the column adds nothing to the difference: 2 x 0.3 = 0.6 in x,
  // and one row of 0.8 in z.
  const glm::vec3 odd = LevelFile::ComputedSlotPosition(f, 1, 1);
  EXPECT_FLOAT_EQ(odd.x - even.x, 0.6f);
  EXPECT_FLOAT_EQ(odd.z - even.z, 0.8f);

  // The same field written as columns of cells reads the same.
  nlohmann::json columns = SmallLevel();
  // A reference into the copy, so the edits below change the level that is read. Grid has to go
  // because a field may not have both forms, and the details are now written in the cells
  // themselves.
  nlohmann::json& field = columns["Field"];
  field.erase("Grid");
  field.erase("CellDetails");
  // Columns run left to right and their cells bottom to top, so the void of the first column is
  // its second entry. A stack may be an object with StackedCoins or a bare list. The last cell
  // leaves out IceStages and must still equal the I1 of the Grid form.
  field["ColumnsWithCells"] = nlohmann::json::parse(R"([
    {"Cells": [{"Name": "Corner", "CoinsSpawnConfig": {"OrderedSequence": [{"StackedCoins": ["Coin 1", "Coin 2"]}, []]}},
               {"Void": true}]},
    {"Cells": [{"HasBarrel": true}, {"CoveredInIce": true, "IceStages": 2}]},
    {"Cells": [{"HasUniqueCoin": true, "UniqueCoinData": "Wooden Coin", "Position": [5, 0, 5]},
               {"Locked": true, "AmountForUnlock": 4, "CoveredInIce": true}]}
  ])");
  LevelFile same = LevelFile::Read(JsonReader(columns, "levels/Test.json"), ContentDatabase::Instance());
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) {
      const Cell& a = f.At(x, y);
      const Cell& b = same.Field.At(x, y);
      // Tying the fields compares a whole cell at once. Names, spawn configurations and positions
      // are not part of this comparison.
      EXPECT_EQ(
          std::tie(a.Void, a.CoveredInIce, a.IceStages, a.Locked, a.AmountForUnlock, a.HasBarrel, a.HasUniqueCoin),
          std::tie(b.Void, b.CoveredInIce, b.IceStages, b.Locked, b.AmountForUnlock, b.HasBarrel, b.HasUniqueCoin))
          << x << "," << y;
    }
}

TEST_F(FieldTest, BadLevelFilesGiveOneLineNamingFileAndPointer) {
  struct Case {
    const char* Pointer;  // a JSON pointer into the level
    nlohmann::json Value;
    // The beginning of the message: file, pointer and as much of the expectation as the case cares
    // about.
    const char* Expected;
  };
  // Each row breaks one rule. For the coordinates, column 3 lies just past the last column, 2; 3e9
  // and -1e30 do not fit an int, and 0.5 is no whole number, yet all must be refused at the same
  // pointer. An empty ColumnsWithCells is already too much beside a Grid.
  const Case cases[] = {
      {"/Field/Rows", 0, "levels/Test.json: /Field/Rows: a number of rows from 1 to 16"},
      {"/Field/Columns", "3", "levels/Test.json: /Field/Columns:"},
      {"/Field/Grid/1", "  .  I0  .", "levels/Test.json: /Field/Grid/1: a row of cells"},
      {"/Field/Grid/1", "  .  Q  .", "levels/Test.json: /Field/Grid/1: cells '.', '#', I<n>, L<n> or B"},
      {"/Field/Grid/0", "#  I2", "levels/Test.json: /Field/Grid/0: 3 cells (Columns), found 2"},
      {"/Field/Grid/0", "#  4  .", "levels/Test.json: /Field/Grid/0: cells '.', '#', I<n>, L<n> or B"},
      {"/Field/CommonCoins/0/Data", "Wooden Coin",
       "levels/Test.json: /Field/CommonCoins/0/Data: a Mergeable coin kind"},
      {"/Field/CommonCoins/0/Probability", -1,
       "levels/Test.json: /Field/CommonCoins/0/Probability: a weight of at least 0"},
      {"/Field/UniqueCoins/0/Data", "Coin 1", "levels/Test.json: /Field/UniqueCoins/0/Data: a unique"},
      {"/Field/CellDetails/1/At", {3, 0}, "levels/Test.json: /Field/CellDetails/1/At: the coordinates"},
      {"/Field/CellDetails/1/At", {3e9, 0}, "levels/Test.json: /Field/CellDetails/1/At: the coordinates"},
      {"/Field/CellDetails/1/At", {0, -1e30}, "levels/Test.json: /Field/CellDetails/1/At: the coordinates"},
      {"/Field/CellDetails/1/At", {0.5, 0}, "levels/Test.json: /Field/CellDetails/1/At: the coordinates"},
      {"/Field/CellDetails/1/UniqueCoinData", nullptr, "levels/Test.json: /Field/CellDetails/1/UniqueCoinData:"},
      {"/Field/MaxCoinsInStack", 0, "levels/Test.json: /Field/MaxCoinsInStack: a stack height from 1 to 20"},
      {"/Field/CoinYOffset", 0, "levels/Test.json: /Field/CoinYOffset:"},
      {"/Mvoes", 3, "levels/Test.json: /Mvoes: a known field"},
      {"/Goals/0/IceDestructionAmount", 0, "levels/Test.json: /Goals/0/IceDestructionAmount: an amount of at least 1"},
      {"/Field/ColumnsWithCells", nlohmann::json::array(),
       "levels/Test.json: /Field/Grid: either Grid or ColumnsWithCells"},
      {"/APCameraLocation/Position", nullptr, "levels/Test.json: /APCameraLocation/Position:"},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh valid level, so the error can only come from the one value
    // set below.
    nlohmann::json level = SmallLevel();
    // Indexing with a pointer replaces an existing value or adds a missing key, which is how the
    // unknown /Mvoes gets in. A nullptr becomes a JSON null and the key stays.
    level[nlohmann::json::json_pointer(c.Pointer)] = c.Value;
    const std::string error = ErrorOf(level);
    // rfind from position 0 finds the text only at the very start, so a message that merely
    // contains it does not pass.
    EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << c.Pointer << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  nlohmann::json closed = SmallLevel();
  // Void, ice, lock and barrel each close a cell, so none of these six is open although every row
  // is well formed. The details are removed so that they cannot be what is refused.
  closed["Field"]["Grid"] = {"#  I2  L4", "  B  L1  I3"};
  closed["Field"].erase("CellDetails");
  EXPECT_EQ(ErrorOf(closed).rfind("levels/Test.json: /Field/Grid: at least one open cell", 0), 0u) << ErrorOf(closed);
}

TEST_F(FieldTest, EveryShippedLevelLoadsAndBuilds) {
  const auto root = Resources::Root();
  int levels = 0;
  for (const std::string& path : Resources::List(root, "levels")) {
    ++levels;
    // Declared outside the macro, whose statement runs in a block of its own, because the level is
    // needed afterwards.
    LevelFile level;
    ASSERT_NO_THROW(level = LevelFile::Load(Resources::FilePath(root, path), ContentDatabase::Instance())) << path;
    // The fields of all levels gather in the same world, which TearDown clears.
    LevelBuilder::Built built = LevelBuilder::Build(world, level);
    ASSERT_NE(built.Field, nullptr);
    EXPECT_EQ(built.Field->Columns(), level.Field.Columns);
    EXPECT_EQ(built.LevelComponent->Field(), built.Field);
  }
  // Without a lower bound, an empty listing would pass with nothing loaded.
  EXPECT_GE(levels, 5);
}

// [SECTION] Tutorial stages and acts

namespace {
// Adds one stage of each sort to the small level: one that points at a slot, one that points at a
// booster and one with text alone. The slots it names, (1, 0) and (2, 0), are cells of that
// level's grid.
nlohmann::json StagedLevel() {
  nlohmann::json level = SmallLevel();
  level["TutorialStages"] = nlohmann::json::parse(R"([
    {"Text": "Tutorial Tap", "Slot": [1, 0], "CutOut": [[1, 0], [2, 0]], "AwaitTap": true, "LockControls": true,
     "StageDelay": 0.2, "EnableControlsDelay": 0.1},
    {"Text": "Tutorial Goals", "Booster": "Booster_2", "DisableHand": true, "CutOutPadding": 10},
    {"Text": "Tutorial Continue", "CutOut": false}
  ])");
  return level;
}
}  // namespace

TEST_F(FieldTest, TutorialStagesAndActsAreRead) {
  LevelFile level = LevelFile::Read(JsonReader(StagedLevel(), "levels/Test.json"), ContentDatabase::Instance());
  ASSERT_EQ(level.TutorialStages.size(), 3u);
  const TutorialStageData& tap = level.TutorialStages[0];
  EXPECT_EQ(tap.Text, "Tutorial Tap");
  // A stage has a slot or a booster, not both, so the flag of the other must stay false here and
  // in the second stage.
  EXPECT_TRUE(tap.HasSlot && tap.AwaitTap && tap.LockControls && !tap.Booster);
  EXPECT_EQ(tap.Slot, glm::ivec2(1, 0));
  EXPECT_EQ(tap.CutOut.size(), 2u);
  EXPECT_FLOAT_EQ(tap.StageDelay, 0.2f);
  EXPECT_FLOAT_EQ(tap.EnableControlsDelay, 0.1f);
  const TutorialStageData& booster = level.TutorialStages[1];
  EXPECT_TRUE(booster.Booster && booster.DisableHand && !booster.HasSlot);
  EXPECT_EQ(booster.BoosterType, BoosterType::Booster_2);
  // CutOut takes a list of cells or false; false is kept as a flag of its own, apart from an empty
  // list.
  EXPECT_TRUE(level.TutorialStages[2].NoCutOut);

  nlohmann::json json = SmallLevel();
  // The act may be a bare name, as in the small level, or an object that also sets its parameters.
  json["TutorialAct"] = {{"Act", "TutorialControls"}, {"TimesHintShown", 5}, {"Delay", 0.5}};
  level = LevelFile::Read(JsonReader(json, "levels/Test.json"), ContentDatabase::Instance());
  EXPECT_EQ(level.TutorialAct.Act, "TutorialControls");
  EXPECT_EQ(level.TutorialAct.TimesHintShown, 5);
  EXPECT_FLOAT_EQ(level.TutorialAct.Delay, 0.5f);
}

TEST_F(FieldTest, BadTutorialStagesAndActsGiveOneLine) {
  struct Case {
    const char* Pointer;
    nlohmann::json Value;
    const char* Expected;
  };
  // The coordinates are checked against this level's grid: (3, 0) is past column 2 and (0, 1) is
  // its void. A slot added to the booster stage is reported at Booster, not at Slot. Delay is
  // refused for TutorialWoodenCoin, though TutorialControls accepts it in the test above.
  const Case cases[] = {
      {"/TutorialStages/0/Slot", {3, 0}, "levels/Test.json: /TutorialStages/0/Slot: a cell of the field, columns 0 to 2"},
      {"/TutorialStages/0/Slot", {0, 1}, "levels/Test.json: /TutorialStages/0/Slot: a cell that is not void"},
      {"/TutorialStages/0/Slot", {0.5, 0}, "levels/Test.json: /TutorialStages/0/Slot: the coordinates"},
      {"/TutorialStages/0/CutOut/1", {-1, 0}, "levels/Test.json: /TutorialStages/0/CutOut/1: a cell of the field"},
      {"/TutorialStages/1/Booster", "Booster_9", "levels/Test.json: /TutorialStages/1/Booster:"},
      {"/TutorialStages/1/Booster", "None", "levels/Test.json: /TutorialStages/1/Booster: a booster"},
      {"/TutorialStages/1/Slot", {1, 0}, "levels/Test.json: /TutorialStages/1/Booster: either Slot or Booster"},
      {"/TutorialStages/2/LockControls", true, "levels/Test.json: /TutorialStages/2/LockControls:"},
      {"/TutorialStages/2/StageDelay", -1, "levels/Test.json: /TutorialStages/2/StageDelay:"},
      {"/TutorialStages/2/Text", "", "levels/Test.json: /TutorialStages/2/Text:"},
      {"/TutorialStages/2/Hand", true, "levels/Test.json: /TutorialStages/2/Hand: a known field"},
      {"/TutorialStages/0/AwaitBooster", true, "levels/Test.json: /TutorialStages/0/AwaitBooster:"},
      {"/TutorialAct", "Tutorial", "levels/Test.json: /TutorialAct: TutorialControls or TutorialWoodenCoin"},
      {"/TutorialAct", {{"Act", "TutorialControls"}, {"TimesHintShown", -2}},
       "levels/Test.json: /TutorialAct/TimesHintShown:"},
      {"/TutorialAct", {{"Act", "TutorialWoodenCoin"}, {"Delay", 1}}, "levels/Test.json: /TutorialAct/Delay:"},
  };
  for (const Case& c : cases) {
    nlohmann::json level = StagedLevel();
    // In the table, a list of numbers becomes a JSON array, while a list of pairs that start with
    // a string becomes an object, as for the acts with parameters.
    level[nlohmann::json::json_pointer(c.Pointer)] = c.Value;
    const std::string error = ErrorOf(level);
    EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << c.Pointer << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// --check-content also refuses a stage whose line has no English text.
TEST_F(FieldTest, AStageTextWithoutATranslationIsRefusedByTheContentCheck) {
  // The check has to be registered before RunOn, which is given nothing but the database.
  LevelFile::RegisterContentCheck();
  // A separate database, so the broken level does not stay behind in the shared instance that
  // other tests read.
  ContentDatabase db(Resources::Root());
  nlohmann::json level = StagedLevel();
  // Only the third stage's text changes and the file remains well formed, so the missing
  // translation is the one thing left to refuse.
  level["TutorialStages"][2]["Text"] = "Tutorial No Such Term";
  db.AddDocument("levels/Zz Staged", level);
  try {
    ContentCheck::RunOn(db);
    FAIL() << "no error";
  } catch (const ContentError& error) {
    // The whole message is compared, not just its beginning. It names the document with .json
    // added to the path it was stored under.
    EXPECT_STREQ(error.what(),
                 "levels/Zz Staged.json: /TutorialStages/2/Text: a term of i18n/en.json (no text for \"Tutorial No "
                 "Such Term\")");
  }
}
