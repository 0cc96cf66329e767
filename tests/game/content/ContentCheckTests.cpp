/*
 * Runs the content checker on the shipped records and on copies with one deliberate fault each. A
 * clean run returns 0 and prints "ok"; a fault returns 2 and prints one line giving the file, the
 * JSON pointer and what was expected there. Further checks can be registered by name, and that
 * list outlives a single test, so the tests that add to it also remove their entries. One test
 * leaves the checker aside and looks at how the database recovers from a failed load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/MediaContentCheck.hpp"
#include "game/content/SettingsFacade.hpp"

using namespace mf;
namespace fs = std::filesystem;

namespace {

// A private copy of the shipped records that a test may break (the folders checked here;
// other folders' checks are not registered in this test).
class ContentCopy {
public:
  // The random suffix keeps the folders of test runs going on side by side apart.
  ContentCopy() {
    std::random_device rd;
    _dir = fs::temp_directory_path() / ("mf_content_" + std::to_string(rd()));
    fs::create_directories(_dir);
    for (const char* folder : {"Settings", "coins", "sounds", "effects", "curves", "sprites", "materials"})
      fs::copy(Resources::Root() / folder, _dir / folder, fs::copy_options::recursive);
  }
  // The copy owns its folder: the whole tree goes with the object, so a database opened on it must
  // not read from it later.
  ~ContentCopy() { fs::remove_all(_dir); }
  std::string Dir() const { return _dir.string(); }

  nlohmann::json Read(const std::string& file) const {
    std::ifstream in(_dir / file);
    return nlohmann::json::parse(in);
  }
  void Write(const std::string& file, const std::string& text) const {
    fs::create_directories((_dir / file).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // next reader sees the full text. Binary mode keeps the line ends as given.
    std::ofstream(_dir / file, std::ios::binary) << text;
  }
  // Sets (or, with a null value, removes) the value at `pointer` in `file`.
  void Edit(const std::string& file, const std::string& pointer, const nlohmann::json& value) const {
    auto json = Read(file);
    nlohmann::json::json_pointer p(pointer);
    // An array element is erased by index and an object member by name. With a null value,
    // "/BoostersData/2" takes the third booster out of the array, while "/NeededForEvolution" has
    // the whole document as its parent and loses that key.
    auto& parent = json[p.parent_pointer()];
    if (value.is_null() && parent.is_array())
      parent.erase(std::stoul(p.back()));
    else if (value.is_null())
      parent.erase(p.back());
    else
      json[p] = value;
    Write(file, json.dump(2));
  }

private:
  fs::path _dir;
};

struct CheckResult {
  int Status;
  std::string Out;
  std::string Err;
};

// Runs the checker in this process with string streams in place of the console, so status, output
// and error can be compared separately.
CheckResult Check(const std::string& dir) {
  std::ostringstream out, err;
  int status = CheckContent(dir, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace

TEST(ContentCheck, ShippedContentIsOk) {
  auto r = Check(Resources::Root().string());
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(r.Out, "ok\n");
  EXPECT_EQ(r.Status, 0);
}

// Each case breaks one file of a fresh copy; the checker must name that file and pointer.
TEST(ContentCheck, MalformedContentNamesFileAndPointer) {
  // Seventy arrays inside one another where a number belongs. The expected text fixes just the
  // first three /0 steps, so the depth at which the reader gives up may change without breaking
  // the case.
  std::string deep = R"({"Burst": )" + std::string(70, '[') + std::string(70, ']') + "}";
  // Expected may name another place than Pointer. A TextColor starting with 1.2 is reported one
  // level deeper, at /TextColor/0, while removing /BoostersData/2 is reported one level up, at the
  // array that is now too short.
  struct Case {
    std::string File;
    std::string Pointer;   // edited value's place; empty: File gets Text verbatim
    nlohmann::json Value;  // null removes the field
    std::string Text;
    std::string Expected;  // start of the error line
  } cases[] = {
      {"coins/Coin 5.json", "", {}, R"({"Type": "Mergeable",)", "coins/Coin 5.json: /: valid JSON"},
      {"coins/Coin 5.json", "/Denomination", "five", "", "coins/Coin 5.json: /Denomination: an integer"},
      {"coins/Coin 5.json", "/NeededForEvolution", nullptr, "",
       "coins/Coin 5.json: /NeededForEvolution: a required field"},
      {"coins/Coin 5.json", "/EvolveTo", "Coin 7", "",
       "coins/Coin 5.json: /EvolveTo: a coin kind id (\"Coin 7\" has no file coins/Coin 7.json)"},
      {"coins/Coin 5.json", "/EvolveTo", "../coins/Coin 10", "",
       "coins/Coin 5.json: /EvolveTo: a coin kind id naming a file inside the content root"},
      {"coins/Coin 5.json", "/NeededForEvolutoin", 3, "", "coins/Coin 5.json: /NeededForEvolutoin: a known field"},
      {"coins/Coin 5.json", "/TextColor", {1.2, 0, 0, 1}, "", "coins/Coin 5.json: /TextColor/0: a colour"},
      {"coins/Coin 5.json", "/Template", "NoSuchPiece", "", "coins/Coin 5.json: /Template: a template declared in"},
      {"coins/Coin 5.json", "/Material", "Plaid", "", "coins/Coin 5.json: /Material: a material id"},
      {"coins/Coin 5.json", "/Type", "Bouncy", "", "coins/Coin 5.json: /Type: one of Mergeable, Breakable, Escapable"},
      {"coins/Wooden Coin.json", "/Health", 0, "", "coins/Wooden Coin.json: /Health: a health of at least 1"},
      {"effects/Evolution.json", "", {}, deep, "effects/Evolution.json: /Burst/0/0/0"},
      {"effects/Evolution.json", "/Children/0", "Evolution", "",
       "effects/Evolution.json: /Children/0: an effect that does not contain itself"},
      {"Settings/Settings Facade.json", "/JuiceSettings", "../Juice", "",
       "Settings/Settings Facade.json: /JuiceSettings: a resource path inside the content root"},
      {"Settings/Juice Settings.json", "/Misc/HammerMoveEase", "Wobbly", "",
       "Settings/Juice Settings.json: /Misc/HammerMoveEase: an easing name"},
      {"Settings/Juice Settings.json", "/LoseScreen/DefeatSound", "Sad Trombone", "",
       "Settings/Juice Settings.json: /LoseScreen/DefeatSound: a sound profile id"},
      {"Settings/Juice Settings.json",
       "/Vfxs/InitStartDelayRange",
       {0.6, 0.1},
       "",
       "Settings/Juice Settings.json: /Vfxs/InitStartDelayRange: a range with From <= To"},
      {"Settings/Juice Settings.json",
       "/CommonCoinsMovement/YMoveToStackCurve",
       {{"keys", {{0, 0}, {"x", 1}}}},
       "",
       "Settings/Juice Settings.json: /CommonCoinsMovement/YMoveToStackCurve/keys/1"},
      {"Settings/Boosters Collection.json", "/BoostersData/2", nullptr, "",
       "Settings/Boosters Collection.json: /BoostersData: exactly 3 boosters"},
      {"Settings/Unique Coins Collection.json", "/BarrelShardCoin", nullptr, "",
       "Settings/Unique Coins Collection.json: /BarrelShardCoin: a required field"},
      {"sprites/Sprites.json",
       "/Goal Coin",
       {{"File", "missing.png"}},
       "",
       "sprites/Sprites.json: /Goal Coin/File: an existing PNG file"},
      {"sounds/Tap.json", "/AudioMixerGroup", "Kazoo", "", "sounds/Tap.json: /AudioMixerGroup: a mixer group declared"},
  };
  for (auto& c : cases) {
    // A new copy for each case, so that faults do not add up and hide one another.
    ContentCopy copy;
    if (c.Pointer.empty())
      copy.Write(c.File, c.Text);
    else
      copy.Edit(c.File, c.Pointer, c.Value);
    auto r = Check(copy.Dir());
    EXPECT_EQ(r.Status, 2) << c.Expected;
    EXPECT_EQ(r.Out, "") << c.Expected;
    // Compares the start only, which leaves the rest of the message free. If the error is shorter,
    // substr returns what there is and the comparison fails without throwing.
    EXPECT_EQ(r.Err.substr(0, c.Expected.size()), c.Expected);
    // A single line end means that the checker stopped at its first fault.
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  }
}

TEST(ContentCheck, MissingFolderAndRegisteredChecks) {
  auto missing = Check("/nonexistent/content");
  EXPECT_EQ(missing.Status, 2);
  EXPECT_EQ(missing.Err, "/nonexistent/content: /: a content folder (no such directory)\n");

  // A later loader joins the check; its first fault is reported like ours.
  int runs = 0;
  // The check refers to the local `runs`, so it must be removed before this test returns.
  ContentCheck::AddCheck("levels", [&](ContentDatabase& db) {
    ++runs;
    EXPECT_EQ(db.Root(), Resources::Root());
    throw ContentError("levels/Level 1.json", "/Goals/0/Type", "a goal type");
  });
  auto r = Check(Resources::Root().string());
  ContentCheck::RemoveCheck("levels");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "levels/Level 1.json: /Goals/0/Type: a goal type\n");
  // Passing again shows that the check is really gone and that its failure left no mark on later
  // runs.
  EXPECT_EQ(Check(Resources::Root().string()).Status, 0);
}

TEST(ContentDatabase, FailedLoadLeavesNothingBehindAndRetries) {
  ContentCopy copy;
  copy.Edit("coins/Coin 500.json", "/EvolveTo", "Coin 9000");
  ContentDatabase db(copy.Dir());
  // Coin 100 -> 200 -> 500 -> (dangling): the whole chain load fails...
  EXPECT_THROW(db.Coin("Coin 100"), ContentError);
  // ...and once the file is mended the same database loads it.
  copy.Edit("coins/Coin 500.json", "/EvolveTo", "Coin 1000");
  // This works only if the failed attempt kept neither half-built records of the chain nor the old
  // text of Coin 500: the mended file has to be read anew.
  const CoinData& c100 = db.Coin("Coin 100");
  EXPECT_EQ(c100.EvolveTo(), &db.Coin("Coin 200"));
  EXPECT_EQ(c100.EvolveTo()->EvolveTo()->EvolveTo(), &db.Coin("Coin 1000"));
  // The settings load from the same database too, so the earlier failure did not spoil it for
  // other records.
  EXPECT_NE(SettingsFacade::Load(db), nullptr);
}

TEST(ContentCheck, TextsMixerAndSoundsAreCheckedToo) {
  // A null Text removes the file instead of replacing it. The two huge numbers fail at different
  // stages: 1e400 does not fit a double and is refused by the parser, while 1e300 does fit and is
  // refused as a volume.
  struct Case {
    const char* File;
    const char* Text;
    const char* Expected;
  };
  const Case cases[] = {
      {"i18n/de.json", R"({"Play": 1e400})", "i18n/de.json: /: valid JSON (number overflow"},
      {"i18n/de.json", R"({"Play": 3})", "i18n/de.json: /Play: a text (a string)"},
      {"i18n/en.json", nullptr, "i18n/en.json: /: the English texts"},
      {"audio/Mixer.json", R"({"groups": [{"name": "Master", "volume": 1e300}]})",
       "audio/Mixer.json: /groups/0/volume: a volume in decibels"},
      {"audio/button_click.wav", "RIFF....WAVEfmt garbage", "audio/button_click.wav: /: a sound that decodes"},
  };
  MediaContentCheck::Register();
  for (const Case& c : cases) {
    ContentCopy copy;
    // ContentCopy leaves these two folders out, but the checks registered above read them.
    for (const char* folder : {"i18n", "audio"})
      fs::copy(Resources::Root() / folder, fs::path(copy.Dir()) / folder, fs::copy_options::recursive);
    if (c.Text)
      copy.Write(c.File, c.Text);
    else
      fs::remove(fs::path(copy.Dir()) / c.File);
    auto r = Check(copy.Dir());
    EXPECT_EQ(r.Status, 2) << c.Expected;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(r.Err.rfind(c.Expected, 0), 0u) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  }
  // Left registered, these checks would also run on the copies of other tests, which have no i18n
  // or audio folder.
  for (const char* name : {"texts", "mixer", "sounds"}) ContentCheck::RemoveCheck(name);
}
