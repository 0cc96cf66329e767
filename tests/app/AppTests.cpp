/*
 * Runs the program as a separate process with various command lines and checks what a caller sees:
 * exit status, stdout and stderr. The fixture gives each test its own temporary folder, used for
 * saves and edited content, and deletes it afterwards. The tests expect status 2 for bad arguments
 * or content, 1 for a missing display, and 0 with a single stderr line when the save store is
 * unusable but the game can go on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/app/RunProgram.hpp"

using namespace mf::testing;
namespace fs = std::filesystem;

namespace {
class AppTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/mintfall-app-XXXXXX";
    // mkdtemp creates the folder and writes its final name over the X's, so the pattern must be a
    // writable array. A failure here keeps the test body from running.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
  }
  void TearDown() override { fs::remove_all(_dir); }
  std::string _dir;
};
}  // namespace

TEST_F(AppTest, UsageErrorsExitTwoWithOneLine) {
  struct Case {
    std::vector<std::string> Args;
    std::string Mentions;
  };
  // Each case pairs a bad command line with a fragment its error line must contain, such as the
  // offending option or value.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--frames", "abc"}, "'abc'"},
      {{"--window", "0x5"}, "'0x5'"},
      {{"--headless", "--screenshot", "/tmp/x.png"}, "--screenshot"},
      {{"--headless", "--content", "/nonexistent/content"}, "/nonexistent/content"},
      {{"--save-dir", "--headless"}, "--save-dir needs a value (DIR), not the option '--headless'"},
      {{"--headless", "--level", "/dev/zero"}, "/dev/zero: /: a file of at most"},
  };
  for (const Case& c : cases) {
    std::string args = ::testing::PrintToString(c.Args);
    Outcome r = RunProgram({c.Args});
    EXPECT_EQ(r.Status, 2) << args;
    // This check is fatal: a case with no line or several ends the whole test, not just its turn
    // of the loop.
    ASSERT_EQ(r.ErrLines().size(), 1u) << args << "\n" << r.Err;
    EXPECT_NE(r.Err.find(c.Mentions), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "") << args;
  }
  EXPECT_NE(RunProgram({{"--bogus"}}).Err.find("usage"), std::string::npos);
}

TEST_F(AppTest, HelpAndVersionGoToStdout) {
  Outcome help = RunProgram({{"--help"}});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Err, "");
  for (const char* option : {"--save-dir DIR", "--content DIR", "--seed N", "--window WxH", "--fullscreen",
                             "--headless", "--frames N", "--screenshot FILE", "--stats", "--check-content"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;

  Outcome version = RunProgram({{"--version"}});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, "mintfall " MINTFALL_VERSION "\n");
}

TEST_F(AppTest, HeadlessRunIsQuietAndReportsStats) {
  Outcome r = RunProgram({{"--headless", "--frames", "600", "--seed", "1", "--save-dir", _dir, "--stats"}});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.ErrLines().empty()) << r.Err;
  // Parts of the game that are not connected say so, each once.
  const std::vector<std::string> notes = r.Notes();
  // The set drops repeats, so equal sizes mean no note came twice; notes a, b, a would give 2
  // against 3.
  EXPECT_EQ(std::set<std::string>(notes.begin(), notes.end()).size(), notes.size()) << r.Err;
  EXPECT_EQ(r.Err.find("road: "), std::string::npos) << "the road map is connected: " << r.Err;
  EXPECT_TRUE(fs::exists(_dir + "/prefs.sqlite3"));
  ASSERT_EQ(r.Out.find('\n'), r.Out.size() - 1) << "one line: " << r.Out;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. It also rejects empty output, for which the newline check above compares npos with npos.
  EXPECT_EQ(r.Out.rfind(R"({"frames": 600, "cpu_ms": {"median": )", 0), 0u) << r.Out;
  EXPECT_NE(r.Out.find(R"("peak_rss_mb": )"), std::string::npos) << r.Out;
}

TEST_F(AppTest, HeadlessRunNeedsNoDisplay) {
  Outcome r = RunProgram({{"--headless", "--frames", "5", "--save-dir", _dir}, {"DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(r.Status, 0) << r.Err;
}

// Status 1 and not the 2 of a usage error: the arguments are valid, but the environment lacks a
// display. The message must also name --headless as the way out.
TEST_F(AppTest, WindowWithoutDisplayFailsWithOneLine) {
  Outcome r = RunProgram({{"--frames", "5", "--save-dir", _dir}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
  EXPECT_EQ(r.Status, 1);
  ASSERT_EQ(r.ErrLines().size(), 1u) << r.Err;
  EXPECT_NE(r.Err.find("no display"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("--headless"), std::string::npos) << r.Err;
}

TEST_F(AppTest, CheckContent) {
  std::string assets = std::string(MINTFALL_SOURCE_DIR) + "/assets";
  // The untouched assets must pass first, so that the failures below can be put down to the edit
  // made in the copy.
  Outcome good = RunProgram({{"--check-content", assets}});
  EXPECT_EQ(good.Status, 0) << good.Err;
  EXPECT_EQ(good.Out, "ok\n");

  // A coin kind whose EvolveTo names a missing id.
  std::string copy = _dir + "/assets";
  fs::copy(assets, copy, fs::copy_options::recursive);
  std::string coin = copy + "/coins/Coin 1.json";
  std::string text = ReadAll(coin);
  size_t at = text.find("\"EvolveTo\"");
  ASSERT_NE(at, std::string::npos);
  // Finds the quotes around the value, searching from the colon after the key. For "EvolveTo": "X"
  // they are the two quotes around X, and the write below replaces that span, quotes included.
  size_t open = text.find('"', text.find(':', at)), close = text.find('"', open + 1);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the program reads the file.
  std::ofstream(coin, std::ios::binary) << text.substr(0, open) << "\"Nowhere\"" << text.substr(close + 1);
  for (auto args : {std::vector<std::string>{"--check-content", copy},
                    std::vector<std::string>{"--content", copy, "--check-content"}}) {
    Outcome bad = RunProgram({args});
    EXPECT_EQ(bad.Status, 2);
    EXPECT_EQ(bad.Out, "");
    ASSERT_EQ(bad.ErrLines().size(), 1u) << bad.Err;
    // The line must begin with the file's path relative to the content folder, followed by the
    // place inside the JSON.
    EXPECT_EQ(bad.Err.rfind("coins/Coin 1.json: /EvolveTo: ", 0), 0u) << bad.Err;
  }
}

TEST_F(AppTest, CorruptStoreIsMovedAsideAndTheGameRuns) {
  // The hex escape stops before the g, which is no hex digit, so the file starts with one control
  // byte and lacks the SQLite header.
  const std::string garbage = "\x13garbage, not a store\n" + std::string(2048, 'z');
  std::ofstream(_dir + "/prefs.sqlite3", std::ios::binary) << garbage;
  Outcome r = RunProgram({{"--headless", "--frames", "10", "--save-dir", _dir}});
  EXPECT_EQ(r.Status, 0);
  ASSERT_EQ(r.ErrLines().size(), 1u) << r.Err;
  EXPECT_NE(r.Err.find("warning"), std::string::npos) << r.Err;
  int copies = 0;
  for (auto& entry : fs::directory_iterator(_dir)) {
    std::string name = entry.path().filename();
    // Files with SQLite's -wal and -shm endings may sit beside the moved store; only the main file
    // counts as a copy, and it must still hold the original bytes.
    if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      ++copies;
      EXPECT_EQ(ReadAll(entry.path()), garbage);
    }
  }
  EXPECT_EQ(copies, 1);
}

TEST_F(AppTest, UnwritableSaveFolderWarnsOnce) {
  // A plain file in the middle of the path makes creating the folder fail even for root, whom
  // permission bits would not stop.
  std::ofstream(_dir + "/plain-file") << "x";
  Outcome r = RunProgram({{"--headless", "--frames", "10", "--save-dir", _dir + "/plain-file/saves"}});
  EXPECT_EQ(r.Status, 0);
  ASSERT_EQ(r.ErrLines().size(), 1u) << r.Err;
  EXPECT_NE(r.Err.find("progress will not be saved"), std::string::npos) << r.Err;
}

TEST_F(AppTest, SigtermEndsAnEndlessRunCleanly) {
  // No --frames is given, so the frame count does not end this run; the stats on stdout show that
  // the signal led through the ordinary shutdown.
  Outcome r = RunProgram({{"--headless", "--save-dir", _dir, "--stats"}, {}, 300});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find(R"({"frames": )"), std::string::npos) << "shut down through the normal exit path";
}
