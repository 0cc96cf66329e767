// mintfall-sim as scripts and CI run it: its command line, bad input, and every shipped
// level played by the greedy bot, twice in separate processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/RunProgram.hpp"

using namespace mf::testing;
namespace fs = std::filesystem;

namespace {
const fs::path Levels = fs::path(MINTFALL_SOURCE_DIR) / "assets" / "levels";

// The level files of the folder (the catalogue beside them is no level).
std::vector<fs::path> ShippedLevels() {
  std::vector<fs::path> levels;
  for (const auto& entry : fs::directory_iterator(Levels)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_object() && json.contains("Field")) levels.push_back(entry.path());
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}
}  // namespace

TEST(SimProgramTest, CommandLine) {
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Out;  // a part of stdout
    std::string Err;  // a part of the one stderr line ("" = no stderr at all)
  };
  const std::string level = (Levels / "Level 1.json").string();
  const Case cases[] = {
      {{"--help"}, 0, "--bot greedy|random", ""},
      {{"--version"}, 0, "mintfall-sim " MINTFALL_VERSION "\n", ""},
      {{"--bogus"}, 2, "", "unknown option '--bogus' (usage: mintfall-sim"},
      {{}, 2, "", "give either --scenario FILE or --level FILE"},
      {{"--scenario", "a.json", "--level", level}, 2, "", "give either"},
      {{"--level", level, "--bot", "clever"}, 2, "", "--bot"},
      {{"--scenario", "a.json", "--rules-only"}, 2, "", "--rules-only plays games of a --level"},
      {{"--level", level, "--games", "0"}, 2, "", "--games"},
      {{"--level", level, "--content", "/nonexistent/content"}, 2, "", "'/nonexistent/content' is not a folder"},
      {{"--level", "/nowhere/level.json"}, 2, "", "/nowhere/level.json: /: a readable file"},
      // Read through the size cap, even from a stream that never ends.
      {{"--level", "/dev/zero"}, 2, "", "/dev/zero: /: a file of at most"},
      {{"--scenario", "/dev/zero"}, 2, "", "/dev/zero: /: a file of at most"},
  };
  for (const Case& c : cases) {
    const std::string args = ::testing::PrintToString(c.Args);
    const Outcome r = RunProgram({c.Args});
    EXPECT_EQ(r.Status, c.Status) << args << "\n" << r.Err;
    EXPECT_NE(r.Out.find(c.Out), std::string::npos) << args << "\n" << r.Out;
    if (c.Err.empty()) {
      EXPECT_TRUE(r.ErrLines().empty()) << args << "\n" << r.Err;
    } else {
      ASSERT_EQ(r.ErrLines().size(), 1u) << args << "\n" << r.Err;
      EXPECT_NE(r.Err.find(c.Err), std::string::npos) << args << "\n" << r.Err;
      EXPECT_EQ(r.Out, "") << args;
    }
  }
}

TEST(SimProgramTest, MissingSettingsAreOneLineNotACrash) {
  char pattern[] = "/tmp/mintfall-sim-content-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const Outcome r = RunProgram({{"--content", pattern, "--level", (Levels / "Level 1.json").string()}});
  fs::remove_all(pattern);
  EXPECT_EQ(r.Status, 2);
  ASSERT_EQ(r.ErrLines().size(), 1u) << r.Err;
  EXPECT_NE(r.Err.find("Settings Facade"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Out, "");
}

// The bar every shipped level must clear: the greedy bot wins some of 50 games, and the same
// seed prints the same bytes in another process.
TEST(SimProgramTest, EveryShippedLevelIsWonByTheGreedyBotAndRepeats) {
  const std::vector<fs::path> levels = ShippedLevels();
  ASSERT_FALSE(levels.empty());
  for (const fs::path& level : levels) {
    const RunSpec spec{{"--level", level.string(), "--games", "50", "--bot", "greedy", "--seed", "1"}};
    auto first = std::async(std::launch::async, [&] { return RunProgram(spec); });
    const Outcome second = RunProgram(spec);
    const Outcome one = first.get();
    ASSERT_EQ(one.Status, 0) << level << "\n" << one.Err;
    // stderr holds the machine's pace only, one line: no warning, no game stopped by the cap.
    ASSERT_EQ(one.ErrLines().size(), 1u) << level << "\n" << one.Err;
    EXPECT_NE(one.Err.find("turns per second of wall time"), std::string::npos) << one.Err;
    EXPECT_EQ(one.Out, second.Out) << level;
    const auto result = nlohmann::json::parse(one.Out);
    EXPECT_EQ(result["level"], level.stem().string());
    EXPECT_EQ(result["games"], 50);
    EXPECT_GT(result["win_rate"].get<double>(), 0.0) << level << "\n" << one.Out;
  }
}

TEST(SimProgramTest, TimingChangesOnlyThePace) {
  const std::string level = (Levels / "Level 1.json").string();
  const Outcome plain = RunProgram({{"--level", level, "--games", "2", "--seed", "4"}});
  const Outcome timed = RunProgram({{"--level", level, "--games", "2", "--seed", "4", "--timing"}});
  ASSERT_EQ(plain.Status, 0) << plain.Err;
  ASSERT_EQ(timed.Status, 0) << timed.Err;
  auto a = nlohmann::json::parse(plain.Out), b = nlohmann::json::parse(timed.Out);
  // Game-clock pace: a turn with its presentation takes about a second or more.
  EXPECT_LT(a["turns_per_second"].get<double>(), 5.0);
  EXPECT_GT(b["turns_per_second"].get<double>(), a["turns_per_second"].get<double>());
  a.erase("turns_per_second");
  b.erase("turns_per_second");
  EXPECT_EQ(a, b);
}

// The rules alone and the planner, kept small: every shipped level, 20 games each. Both
// repeat byte for byte, and the planner wins at least as often as greedy overall.
TEST(SimProgramTest, RulesOnlyAndThePlannerPlayEveryShippedLevel) {
  int greedyWins = 0, plannerWins = 0;
  for (const fs::path& level : ShippedLevels()) {
    const auto run = [&](const std::string& bot) {
      return RunSpec{{"--level", level.string(), "--games", "20", "--bot", bot, "--seed", "1", "--rules-only"}};
    };
    auto again = std::async(std::launch::async, [&] { return RunProgram(run("lookahead")); });
    const Outcome greedy = RunProgram(run("greedy"));
    const Outcome planner = RunProgram(run("lookahead"));
    ASSERT_EQ(greedy.Status, 0) << level << "\n" << greedy.Err;
    ASSERT_EQ(planner.Status, 0) << level << "\n" << planner.Err;
    EXPECT_EQ(planner.Out, again.get().Out) << level;
    const auto g = nlohmann::json::parse(greedy.Out), p = nlohmann::json::parse(planner.Out);
    EXPECT_TRUE(g["rules_only"].get<bool>());
    EXPECT_FALSE(g.contains("turns_per_second")) << "no clock to measure a pace on";
    greedyWins += g["wins"].get<int>();
    plannerWins += p["wins"].get<int>();
    if (p["wins"].get<int>() > 0) {
      EXPECT_GT(p["moves_to_win"]["median"].get<double>(), 0.0) << level;
    }
  }
  EXPECT_GE(plannerWins, greedyWins);
}
