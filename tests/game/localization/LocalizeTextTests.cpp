/*
 * Checks how localised components write their text, format numbers into it and follow a change of
 * language. Each component looks its term up in the current table and writes the result to the
 * labels on its own object, on request or when the language changes. The tables and the language
 * live in one shared object, so set-up and tear-down both return to English.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/ui/Label.hpp"
#include "game/localization/LocalizeWithFormatting.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

// Two small tables in memory; each test starts in English.
class LocalizeTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    loc.SetTable("en", {{"Play", "Play"}, {"Level", "Level {0}"}, {"Price", "{0:0.0} of {1}, {2}!"}});
    loc.SetTable("de", {{"Play", "Spielen"}, {"Level", "Stufe {0}"}});
    loc.SetLanguage("en");
  }
  void TearDown() override { loc.SetLanguage("en"); }

  template <class T>
  T& Text(const std::string& term, bool withWorldText = false) {
    // The object stays inactive until its labels and term are in place, so the component is
    // enabled with everything it needs.
    GameObject& go = frames.world.Create(term);
    go.SetActive(false);
    go.AddComponent<Label>();
    if (withWorldText) go.AddComponent<TextMesh>();
    T& c = go.AddComponent<T>();
    c.SetTerm(term);
    go.SetActive(true);
    return c;
  }

  test::Frames frames;
  Localization& loc = Localization::Get();
};

TEST_F(LocalizeTextTest, WritesEveryTextElementOnItsObject) {
  auto& c = Text<LocalizeTextComponent>("Play", true);
  EXPECT_EQ(c.UiLabel()->Text(), "") << "enabling alone does not refresh";
  c.UpdateText();
  EXPECT_EQ(c.UiLabel()->Text(), "Play");
  EXPECT_EQ(c.WorldLabel()->Text(), "Play");
  c.ApplyColor({1.f, 0.f, 0.f, 1.f});
  EXPECT_EQ(c.UiLabel()->GetColor(), glm::vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(c.WorldLabel()->Color, glm::vec4(1.f, 0.f, 0.f, 1.f));

  // With false only the term changes and the old text stays; with true the label is rewritten at
  // once.
  c.UpdateTerm("Level", false);
  EXPECT_EQ(c.UiLabel()->Text(), "Play");
  c.UpdateTerm("Missing term", true);
  EXPECT_EQ(c.UiLabel()->Text(), "Missing term") << "whatever the tables give for it";
}

TEST_F(LocalizeTextTest, FormatsOneToThreeValuesAndLeavesOtherCountsAlone) {
  auto& c = Text<LocalizeWithFormatting>("Price");
  // The first placeholder asks for one decimal, so 12 becomes 12.0, while the others print 3.5 and
  // 3 as they are. Placeholders without a value stay visible, and with no values or four the text
  // is left unformatted.
  const std::pair<std::vector<float>, std::string> cases[] = {
      {{}, "{0:0.0} of {1}, {2}!"},
      {{12.f}, "12.0 of {1}, {2}!"},
      {{12.f, 3.5f}, "12.0 of 3.5, {2}!"},
      {{12.f, 3.f, 7.f}, "12.0 of 3, 7!"},
      {{1.f, 2.f, 3.f, 4.f}, "{0:0.0} of {1}, {2}!"},
  };
  for (auto& [values, expected] : cases) {
    // One component serves all cases, so each must format the term's text afresh and not the
    // result of the case before.
    c.UpdateValue(values);
    EXPECT_EQ(c.UiLabel()->Text(), expected) << values.size() << " values";
  }
}

TEST_F(LocalizeTextTest, ALanguageChangeRefreshesEveryEnabledComponentWithItsLastValues) {
  auto& plain = Text<LocalizeTextComponent>("Play");
  auto& level = Text<LocalizeWithFormatting>("Level");
  auto& disabled = Text<LocalizeTextComponent>("Play");
  // The 12 is given once, in English. The German text can only contain it if the component kept
  // the value.
  level.UpdateValue({12.f});
  disabled.SetEnabled(false);
  loc.SetLanguage("de");
  EXPECT_EQ(plain.UiLabel()->Text(), "Spielen");
  EXPECT_EQ(level.UiLabel()->Text(), "Stufe 12");
  EXPECT_EQ(disabled.UiLabel()->Text(), "") << "a disabled component does not listen";
}
