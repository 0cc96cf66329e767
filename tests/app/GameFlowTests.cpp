// The whole game run as a player would run it: autoplay through every screen, the saved
// progress read back with SQLite itself, and a run killed on the win screen.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/GameFlowRun.hpp"
#include "tests/app/RunProgram.hpp"

using namespace mf::testing;
namespace fs = std::filesystem;

namespace {

constexpr int CoinsPerWin = 50;

// A key of the store in `dir`, read with SQLite's own API; nothing when absent.
std::optional<int> Saved(const std::string& dir, const char* key) {
  sqlite3* db = nullptr;
  std::optional<int> value;
  if (sqlite3_open_v2((dir + "/prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &query, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return value;
}

// Writes keys into a fresh store, as a damaged or edited save would hold them.
void Store(const std::string& dir, const std::vector<std::pair<std::string, int64_t>>& values) {
  fs::create_directories(dir);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)", nullptr,
               nullptr, nullptr);
  for (auto& [key, value] : values) {
    const std::string sql = "INSERT OR REPLACE INTO prefs VALUES ('" + key + "', " + std::to_string(value) + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
}

std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.starts_with(prefix)) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

class GameFlowTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/mintfall-flow-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
  }
  void TearDown() override { fs::remove_all(_dir); }
  std::string _dir;
};

}  // namespace

TEST_F(GameFlowTest, SixGreedyWinsAreSavedWithTheirReward) {
  const std::string saves = _dir + "/D";
  Outcome r = RunProgram({{"--headless", "--autoplay", "greedy", "--wins", "6", "--seed", "3", "--save-dir", saves}});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.ErrLines().empty()) << r.Err;
  EXPECT_EQ(Saved(saves, "Level"), 6);
  EXPECT_EQ(Saved(saves, "Coins"), 6 * CoinsPerWin);
  const auto played = Lines(r.Out, "autoplay: playing ");
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front(), "autoplay: playing Tutorial 1") << "a new player starts with the first tutorial";
  EXPECT_EQ(Lines(r.Out, "autoplay: ").back(), "autoplay: Level 3 won (win 6)");
}

TEST_F(GameFlowTest, KilledOnTheWinScreenTheWinIsKept) {
  const std::string saves = _dir + "/D";
  // The kill must land while the win screen shows (it stays 1.5 s of game time before its
  // button appears); a run that went on before the kill arrived is tried again.
  bool killedOnWinScreen = false;
  for (int attempt = 0; attempt < 20 && !killedOnWinScreen; ++attempt) {
    fs::remove_all(saves);
    StreamedRun run({"--headless", "--autoplay", "greedy", "--seed", "3", "--save-dir", saves});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForLine("autoplay: Tutorial 1 won", 60.0)) << run.Output();
    run.Kill(SIGKILL);
    EXPECT_EQ(run.Status(), 128 + SIGKILL);
    killedOnWinScreen = run.Output().find("autoplay: playing Tutorial 2") == std::string::npos;
  }
  ASSERT_TRUE(killedOnWinScreen);
  EXPECT_EQ(Saved(saves, "Level"), 1);
  EXPECT_EQ(Saved(saves, "Coins"), CoinsPerWin);

  Outcome relaunch =
      RunProgram({{"--headless", "--autoplay", "greedy", "--wins", "1", "--seed", "3", "--save-dir", saves}});
  ASSERT_EQ(relaunch.Status, 0) << relaunch.Err;
  const auto played = Lines(relaunch.Out, "autoplay: playing ");
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front(), "autoplay: playing Tutorial 2") << "the relaunch starts from the next level";
  EXPECT_EQ(Saved(saves, "Level"), 2);
  EXPECT_EQ(Saved(saves, "Coins"), 2 * CoinsPerWin) << "the first reward was counted once";
}

TEST_F(GameFlowTest, DamagedSavesPlayOn) {
  struct Case {
    int64_t Level, Coins;
    std::string FirstLevel;
    std::optional<int> ExpectLevel;
    int ExpectCoins;
  };
  const Case cases[] = {
      {-7, -5, "Tutorial 1", std::nullopt, -5 + CoinsPerWin},  // read as stored: negative coins stay
      {INT_MAX, INT_MAX - 10, "Level 7", INT_MAX, INT_MAX},    // rotation; sums stop at the limit
      {int64_t{1} << 40, 0, "Level 7", INT_MAX, CoinsPerWin},  // clamped to 32 bits by the store
  };
  for (const Case& c : cases) {
    const std::string saves = _dir + "/D" + std::to_string(&c - cases);
    Store(saves, {{"Level", c.Level}, {"Coins", c.Coins}});
    Outcome r = RunProgram({{"--headless", "--autoplay", "greedy", "--wins", "1", "--seed", "3", "--save-dir", saves}});
    ASSERT_EQ(r.Status, 0) << c.Level << ": " << r.Err;
    const auto played = Lines(r.Out, "autoplay: playing ");
    ASSERT_FALSE(played.empty()) << c.Level;
    EXPECT_EQ(played.front(), "autoplay: playing " + c.FirstLevel) << c.Level;
    if (c.ExpectLevel) {
      EXPECT_EQ(Saved(saves, "Level"), c.ExpectLevel) << c.Level;
    }
    EXPECT_EQ(Saved(saves, "Coins"), c.ExpectCoins) << c.Level;
  }
}

TEST_F(GameFlowTest, GameOptionUsageErrors) {
  struct Case {
    std::vector<std::string> Args;
    std::string Mentions;
  };
  const Case cases[] = {
      {{"--headless", "--wins", "3"}, "--autoplay"},
      {{"--headless", "--autoplay", "clever"}, "'clever'"},
      {{"--headless", "--autoplay", "greedy", "--wins", "0"}, "--wins"},
      {{"--shot-on", "Start"}, "STATE=FILE"},
      {{"--shot-on", "Loading=/tmp/x.png"}, "'Loading=/tmp/x.png'"},
      {{"--shot-on", "Lose=/tmp/a.png", "--shot-on", "Lose=/tmp/b.png"}, "twice"},
      {{"--headless", "--shot-on", "Finish=/tmp/x.png"}, "needs a window"},
  };
  for (const Case& c : cases) {
    const std::string args = ::testing::PrintToString(c.Args);
    Outcome r = RunProgram({c.Args});
    EXPECT_EQ(r.Status, 2) << args;
    ASSERT_EQ(r.ErrLines().size(), 1u) << args << "\n" << r.Err;
    EXPECT_NE(r.Err.find(c.Mentions), std::string::npos) << args << ": " << r.Err;
  }
}

// A seeded headless run is a fixed sequence of frames: the scene loading must not let the
// machine's speed choose the frame a level starts on, or the bots' games drift apart.
TEST_F(GameFlowTest, SeededHeadlessRunsRepeatFrameForFrame) {
  std::vector<std::string> autoplay, traces;
  for (int run = 0; run < 2; ++run) {
    const std::string dir = _dir + "/run" + std::to_string(run);
    const std::string trace = dir + "/trace.jsonl";
    fs::create_directories(dir);
    Outcome r = RunProgram({{"--headless", "--autoplay", "greedy", "--wins", "2", "--seed", "1", "--save-dir",
                             dir + "/D", "--trace", trace}});
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::string joined;
    for (auto& line : Lines(r.Out, "autoplay: ")) joined += line + "\n";
    autoplay.push_back(joined);
    std::ifstream in(trace);
    traces.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(traces[0].empty());
  EXPECT_EQ(autoplay[0], autoplay[1]);
  EXPECT_EQ(traces[0], traces[1]) << "the same seed played a different game";
}
