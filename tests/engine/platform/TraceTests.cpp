/*
 * Writes trace files and reads them back: events become JSON lines stamped with frame and game
 * time, and a command line option picks the file. Trace and Time are static state, so each test
 * closes the trace it opened, and the one that moves the clock resets it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/CommandLine.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/time/Clock.hpp"

using namespace mf;

namespace {

std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  // parse throws on a malformed line, which fails the calling test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The process id keeps parallel runs apart; within one process the tests share this path, so each
// removes the file when done.
std::string TempPath() { return "/tmp/mintfall-trace-" + std::to_string(getpid()) + ".jsonl"; }

}  // namespace

TEST(TraceTest, EachEventIsOneLineWithFrameAndGameTime) {
  const std::string path = TempPath();
  Time::Reset();
  ASSERT_EQ(Trace::Open(path), "");
  Trace::Event("sound", {{"clip", "tap_1"}, {"action", "play"}});
  Time::Advance(0.05);
  // Two advances make frame 2, and 0.05 + 0.025 gives time 0.075.
  Time::Advance(0.025);
  Trace::Event("loading");
  Trace::Close();
  Trace::Event("sound", {{"clip", "after close"}});  // no file: nothing happens

  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 2u);
  // Comparing parsed objects ignores the order of the keys in the line.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"frame":0,"time":0,"event":"sound","clip":"tap_1","action":"play"})"));
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"frame":2,"time":0.075,"event":"loading"})"));
  std::remove(path.c_str());
  Time::Reset();
}

TEST(TraceTest, TheOptionOpensItsFileAndNamesOneThatCannotBeWritten) {
  CommandLine line("mintfall");
  Trace::AddOptions(line);
  EXPECT_EQ(Trace::OpenRequested(), "");  // no --trace: nothing to open
  EXPECT_FALSE(Trace::IsOpen());

  ASSERT_TRUE(line.Parse(std::vector<std::string>{"--trace", "/nonexistent-folder/t.jsonl"}).Ok);
  EXPECT_EQ(Trace::OpenRequested(), "--trace: cannot write '/nonexistent-folder/t.jsonl' (No such file or directory)");
  EXPECT_FALSE(Trace::IsOpen());

  const std::string path = TempPath();
  // Parses again on the same CommandLine, now with the --trace=path form; the new path replaces
  // the one that failed.
  ASSERT_TRUE(line.Parse(std::vector<std::string>{"--trace=" + path}).Ok);
  EXPECT_EQ(Trace::OpenRequested(), "");
  EXPECT_TRUE(Trace::IsOpen());
  Trace::Close();
  std::remove(path.c_str());
}
