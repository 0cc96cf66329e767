/*
 * Checks the words, visibility and colours of the level title, and the number on the level
 * indicator, for chosen saved indices. The catalogue mixes level types, so an index is first
 * turned into a regular level by taking off the three tutorials, and that level's type then
 * decides the title. ShowTitleFor writes the index and shows the title afresh, because the text is
 * read after a new showing.
 */
#include <gtest/gtest.h>

#include "engine/platform/Localization.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/localization/LocalizeWithFormatting.hpp"
#include "game/ui/UILevelIndicator.hpp"
#include "game/ui/UILevelTitle.hpp"
#include "tests/game/progress/GameFixture.hpp"

using namespace mf;

// Three tutorials and ten regular levels (level 2 a boss, level 4 a bonus), titles from 1.
class LevelTitleTest : public test::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // The expected texts are English, so the language is fixed before any label is built.
    Localization::Get().SetLanguage("en");
    auto regular = test::BareLevels("Level", 10, LevelType::Common);
    regular[2] = test::BareLevel("Boss", LevelType::Boss);
    regular[4] = test::BareLevel("Bonus", LevelType::Bonus);
    // A level without a type must be titled like a common one; index 8 reaches it and expects
    // "Level 6".
    regular[5] = test::BareLevel("Plain", LevelType::None);
    catalogue->SetTutorials(test::BareLevels("Tutorial", 3, LevelType::Tutorial));
    catalogue->SetLevels(regular);
    catalogue->SetSkipLevelsForLoop(2);
    catalogue->SetTrophyRoadStartValue(1);
    GameObject& canvas = frames.world.Create("canvas");
    title = &UILevelTitle::Create(canvas);
    indicator = &UILevelIndicator::Create(canvas);
    progress->SetLevelIndex(20);  // not a tutorial: the game waits on the start screen
    Begin();
  }
  std::string ShowTitleFor(int32_t index) {
    progress->SetLevelIndex(index);
    // Hiding first makes the following Show a real new showing, even when the title was already
    // visible from the case before.
    title->Hide();
    title->Show();
    return title->TextFormat()->UiLabel()->Text();
  }

  UILevelTitle* title = nullptr;
  UILevelIndicator* indicator = nullptr;
};

TEST_F(LevelTitleTest, TheTitleNamesTheLevelAsThePlayerCountsIt) {
  struct Case {
    int32_t index;
    std::string text;
    bool shown;
  };
  // Regular titles count from 1 after the tutorials: index 10 gives 10 - 3 + 1 = 8. For a tutorial
  // the text is still set, but the title stays hidden and its formatter disabled.
  for (const Case& c : {Case{0, "TUTORIAL", false}, Case{2, "TUTORIAL", false}, Case{3, "Level 1", true},
                        Case{10, "Level 8", true}, Case{8, "Level 6", true}}) {
    EXPECT_EQ(ShowTitleFor(c.index), c.text) << c.index;
    EXPECT_EQ(title->IsShown(), c.shown) << c.index;
    EXPECT_EQ(title->TextFormat()->Enabled(), c.shown) << c.index;
    EXPECT_EQ(title->TextFormat()->UiLabel()->GetColor(), glm::vec4(1.f)) << c.index;
  }
  progress->SetLevelIndex(3);
  indicator->Show();
  EXPECT_EQ(indicator->Text()->UiLabel()->Text(), "Level 4") << "the indicator counts tutorials too";
}

TEST_F(LevelTitleTest, SpecialLevelsShowTheirWordsOnTheirColours) {
  EXPECT_EQ(ShowTitleFor(7), "Bonus Level");
  EXPECT_TRUE(title->IsShown());
  // The colours are compared with each other, not with fixed values, so a new design does not
  // break the test as long as boss and bonus differ.
  const glm::vec4 bonusBack = title->Back()->GetColor();
  EXPECT_EQ(ShowTitleFor(5), "Boss Level");
  EXPECT_NE(title->Back()->GetColor(), bonusBack);
  // Past the list the rotation decides: index 15 plays regular (12 + 2) mod 10 = 4.
  EXPECT_EQ(ShowTitleFor(15), "Bonus Level");
  EXPECT_EQ(title->Back()->GetColor(), bonusBack);
  // The rotation gives (13 + 2) mod 10 = 5, but the number keeps counting past the list: 16 - 3 +
  // 1 = 14.
  EXPECT_EQ(ShowTitleFor(16), "Level 14") << "regular 5, an ordinary level with a number";

  title->SetBonusLevelText("Treasure!");
  EXPECT_EQ(ShowTitleFor(7), "Treasure!") << "the designers' replacement text";
  title->SetBossLevelText("Level");  // a term with a translation ("Level {0}")
  EXPECT_EQ(ShowTitleFor(5), "Level") << "written as given, never looked up as a term";
}
