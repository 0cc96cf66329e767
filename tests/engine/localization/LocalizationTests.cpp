/*
 * Checks how number patterns are filled, how a term finds its text, and whether the shipped
 * language tables fit together. Localization looks a term up in the current language, then in
 * English, and at last shows the term itself; Format then puts the values into the text it found.
 * The file tests write small tables into a temporary folder and read them with their own
 * Localization, while the command line test changes the shared one. LogCapture counts the warnings
 * that faulty input leaves behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/platform/CommandLine.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/platform/LocalizationFormat.hpp"
#include "engine/platform/LogCapture.hpp"

using namespace mf;

namespace {
std::string Fmt(const char* pattern, std::initializer_list<float> values) {
  std::vector<float> v(values);
  return LocalizationFormat::Format(pattern, v);
}

class LocalizationFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("mf_i18n_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Write("en.json", R"({"Play": "Play", "Level": "Level {0}", "Only English": "Only in English"})");
    Write("de.json", R"({"Play": "Spielen", "Level": "Stufe {0}"})");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // Localization reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  std::filesystem::path folder;
};
}  // namespace

TEST(LocalizationFormat, PlaceholdersAndNumberFormats) {
  struct Case {
    const char* Pattern;
    std::vector<float> Values;
    const char* Expected;
  };
  // Where the rules are least obvious: 2.675f is stored as about 2.67499995, so 2.68 comes from
  // rounding its digits 2.675. A comma after the last digit divides by 1000, so 15300 gives 15K.
  // Sections split by ';' serve positive, negative and zero values, and the negative one gets no
  // minus sign of its own. A width of 4 pads on the left, -4 on the right.
  const Case cases[] = {
      {"{0}", {12}, "12"},
      {"{0:0.0}", {12}, "12.0"},
      {"{0:0.00}", {12}, "12.00"},
      {"{0:0}", {12.5f}, "13"},  // half away from zero
      {"{0:0}", {-12.5f}, "-13"},
      {"{0:0.00}", {2.675f}, "2.68"},  // on the float's shortest digits
      {"{0:0.00}", {0.125f}, "0.13"},
      {"{0:#,##0}", {1234567}, "1,234,567"},
      {"{0:#,##0}", {999}, "999"},
      {"{0:#,##0.00}", {-1234.5f}, "-1,234.50"},
      {"{0:#.##}", {0.5f}, ".5"},
      {"{0:0.##}", {12}, "12"},
      {"{0:0.0#}", {3.14159f}, "3.14"},
      {"{0:000}", {7}, "007"},
      {"{0:0}", {-0.2f}, "0"},  // rounds to zero: no minus sign
      {"{0:0%}", {0.25f}, "25%"},
      {"{0:0,K}", {15300}, "15K"},
      {"{0:0;(0);zero}", {-5}, "(5)"},
      {"{0:0;(0);zero}", {0}, "zero"},
      {"{0:'#'0}", {3}, "#3"},
      {"{0:F2}", {3.14159f}, "3.14"},
      {"{0:F0}", {2.5f}, "3"},
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {-3.25f}, "-3.25"},
      {"{0}", {1e10f}, "1E+10"},
      {"Loading: {0:0.00}%", {0}, "Loading: 0.00%"},
      {"Loading: {0:0.00}%", {100}, "Loading: 100.00%"},
      {"{1} of {0}", {3, 10}, "10 of 3"},
      {"{0}-{1}-{2}", {1, 2, 3}, "1-2-3"},
      {"{0,4}|{0,-4}|", {7}, "   7|7   |"},
      {"{{0}} is {0}", {5}, "{0} is 5"},
      {"no placeholders", {5}, "no placeholders"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalizationFormat::Format(c.Pattern, c.Values), c.Expected) << c.Pattern;
  EXPECT_EQ(LocalizationFormat::FormatNumber(std::nanf(""), "0.0"), "NaN");
  EXPECT_EQ(LocalizationFormat::FormatNumber(-INFINITY, ""), "-Infinity");
}

TEST(LocalizationFormat, FaultyPlaceholdersStayAsWrittenWithOneWarning) {
  struct Case {
    const char* Pattern;
    const char* Expected;
  };
  const Case cases[] = {
      {"Level {1}", "Level {1}"},  // no value for it
      {"Level {x}", "Level {x}"},   {"Level {0", "Level {0"},
      {"Level } {0}", "Level } 4"}, {"Level {0:X2}", "Level 4"},  // a standard format this game does not know
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(Fmt(c.Pattern, {4}), c.Expected);
    EXPECT_EQ(Fmt(c.Pattern, {4}), c.Expected);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << c.Pattern << ": once per pattern";
    EXPECT_TRUE(log.Contains(c.Pattern)) << c.Pattern;
  }
  LogCapture log;
  EXPECT_EQ(Fmt("{0,99999999999}", {1}).size(), 256u) << "a width from a text is bounded";
}

TEST_F(LocalizationFiles, TermsFallBackToEnglishThenToTheTerm) {
  Localization loc(folder.string());
  EXPECT_EQ(loc.Translate("Play"), "Play");
  ASSERT_TRUE(loc.SetLanguage("de"));
  EXPECT_EQ(loc.Language(), "de");
  EXPECT_EQ(loc.Translate("Play"), "Spielen");
  EXPECT_EQ(loc.Translate("Only English"), "Only in English");
  EXPECT_EQ(loc.Translate("Nowhere"), "Nowhere");
  std::string text;
  // Translate hides a missing term by returning its name; TryTranslate reports it.
  EXPECT_FALSE(loc.TryTranslate("Nowhere", text));
  std::vector<float> level = {12};
  EXPECT_EQ(loc.Format("Level", level), "Stufe 12");
  EXPECT_EQ(loc.AvailableLanguages(), (std::vector<std::string>{"de", "en"}));
}

TEST_F(LocalizationFiles, LanguageChangeAnnouncesThatTextsMustBeLocalizedAgain) {
  Localization loc(folder.string());
  int announced = 0;
  auto sub = loc.LocalizeEvent().Subscribe([&] { ++announced; });
  loc.SetLanguage("de");
  loc.SetLanguage("de");
  EXPECT_EQ(announced, 1) << "no change, no announcement";
  LogCapture log;
  EXPECT_FALSE(loc.SetLanguage("../../etc/passwd"));
  EXPECT_EQ(loc.Language(), "de");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(announced, 1);
  // SetTable replaces the texts in memory only, so Reload brings the file's text back. Each of the
  // two announces, which makes three with the change to de.
  loc.SetTable("de", {{"Play", "Los"}});
  EXPECT_EQ(loc.Translate("Play"), "Los");
  loc.Reload();
  EXPECT_EQ(loc.Translate("Play"), "Spielen");
  EXPECT_EQ(announced, 3);
}

TEST_F(LocalizationFiles, BadFilesGiveOneLineAndTheGameRunsOnFallbacks) {
  struct Case {
    const char* Text;  // of de.json; nullptr: no file
    const char* Says;
    const char* Play;  // what "Play" shows afterwards
  };
  // After the file name stands the JSON pointer of the faulty place, in which a '/' inside a key
  // is written ~1. A file that can't be used as a whole falls back to English; the last row loses
  // only its bad entry and keeps Spielen.
  const Case cases[] = {
      {nullptr, "de.json: /: a readable file", "Play"},
      {"{\"Play\": \"Spielen\",\n  oops}", "de.json: /: valid JSON (parse error at line 2, column 3", "Play"},
      {"{\"Play\": 1e400}", "de.json: /: valid JSON (number overflow", "Play"},
      {"[\"Play\"]", "de.json: /: an object of term -> text", "Play"},
      {R"({"Play": "Spielen", "Lev/el": 3})", "de.json: /Lev~1el: a text", "Spielen"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(folder / "de.json");
    if (c.Text) Write("de.json", c.Text);
    Localization loc(folder.string());
    loc.SetLanguage("de");
    // The capture starts after SetLanguage, so the one expected line must come from the lookups:
    // the table is read at first use, and the second lookup does not complain again.
    LogCapture log;
    EXPECT_EQ(loc.Translate("Play"), c.Play);
    EXPECT_EQ(loc.Translate("Level"), "Level {0}");
    ASSERT_EQ(log.Lines().size(), 1u) << (c.Text ? c.Text : "no file");
    EXPECT_TRUE(log.Contains(c.Says)) << log.Lines()[0].Text;
  }
  std::filesystem::remove(folder / "en.json");
  Localization bare(folder.string());
  LogCapture log;
  EXPECT_EQ(bare.Translate("Play"), "Play") << "without any table a term shows its name";
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(Localization, LanguageOptionOnTheCommandLine) {
  CommandLine line("mintfall");
  Localization::AddOptions(line);
  EXPECT_TRUE(line.Parse({"--language", "de"}).Ok);
  EXPECT_EQ(Localization::Get().Language(), "de");
  auto bad = line.Parse({"--language", "a/b"});
  EXPECT_FALSE(bad.Ok);
  EXPECT_NE(bad.Error.find("a/b"), std::string::npos) << bad.Error;
  // Parse set the language on the shared instance, so it is put back for later tests.
  Localization::Get().SetLanguage("en");
}

TEST(Localization, ShippedTablesReadCleanlyAndMatchEnglish) {
  Localization loc;
  auto languages = loc.AvailableLanguages();
  ASSERT_NE(std::find(languages.begin(), languages.end(), "en"), languages.end());
  LogCapture log;
  const auto& english = loc.Terms("en");
  EXPECT_FALSE(english.empty());
  auto placeholders = [](const std::string& text) {
    std::set<char> out;
    // Testing i + 1 < size keeps an empty text from wrapping around. The character after '{' is
    // the value's index, so "{0:0.0} of {1}" gives 0 and 1: a translation may reorder or reformat
    // values but must use the same ones.
    for (size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == '{' && text[i + 1] != '{') out.insert(text[i + 1]);
    return out;
  };
  for (const auto& language : languages) {
    for (const auto& [term, text] : loc.Terms(language)) {
      // A translation may lack a term, which falls back to English, but may not have one that
      // English lacks.
      auto en = english.find(term);
      ASSERT_NE(en, english.end()) << language << ": '" << term << "' is missing from en.json";
      EXPECT_EQ(placeholders(text), placeholders(en->second)) << language << ": " << term;
    }
  }
  EXPECT_EQ(log.Lines().size(), 0u) << "every shipped table reads cleanly";
}
