/*
 * Checks the command line parser and the options that AppOptions registers on it. Registering ties
 * an option to a variable, Parse fills these variables and returns a Result whose Error is one
 * line naming the problem, and help and usage are built from the same registrations. ParseArgs
 * runs this for one argument list with a fresh parser, so the table cases don't affect each other.
 * The later tests add game options to the same parser and take the layout of the help text apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/AppOptions.hpp"
#include "engine/platform/CommandLine.hpp"

using namespace mf;

namespace {
struct Parsed {
  CommandLine::Result Result;
  AppOptions Options;
};

Parsed ParseArgs(const std::vector<std::string>& args) {
  Parsed p;
  CommandLine line("mintfall");
  // Register first: it ties the options to p.Options, which Parse then writes to.
  p.Options.Register(line);
  p.Result = line.Parse(args);
  return p;
}
}  // namespace

TEST(CommandLineTest, GoodArguments) {
  struct Case {
    std::vector<std::string> Args;
    bool (*Check)(const AppOptions&);
  };
  // --check-content takes its value only if the next argument isn't an option, so --headless after
  // it still counts. A value that begins with dashes has to be joined with '=', as in
  // --save-dir=--odd. The largest seed is 2^64 - 1.
  const Case cases[] = {
      {{},
       [](const AppOptions& o) { return !o.Headless && o.Width == 540 && o.Height == 960 && o.Frames < 0 && !o.Seed; }},
      {{"--help"}, [](const AppOptions& o) { return o.Help; }},
      {{"--version"}, [](const AppOptions& o) { return o.Version; }},
      {{"--headless", "--frames", "600", "--seed", "1"},
       [](const AppOptions& o) { return o.Headless && o.Frames == 600 && o.Seed == 1u; }},
      {{"--frames=7"}, [](const AppOptions& o) { return o.Frames == 7; }},
      {{"--seed", "18446744073709551615"}, [](const AppOptions& o) { return o.Seed == 18446744073709551615u; }},
      {{"--seed", "0"}, [](const AppOptions& o) { return o.Seed == 0u; }},
      {{"--window", "720x1280"}, [](const AppOptions& o) { return o.Width == 720 && o.Height == 1280; }},
      {{"--save-dir", "/tmp/a b", "--content", "assets"},
       [](const AppOptions& o) { return o.SaveDir == "/tmp/a b" && o.ContentDir == "assets"; }},
      {{"--screenshot", "/tmp/s.png", "--fullscreen", "--stats"},
       [](const AppOptions& o) { return o.Screenshot == "/tmp/s.png" && o.Fullscreen && o.Stats; }},
      {{"--check-content"}, [](const AppOptions& o) { return o.CheckContent == std::string(); }},
      {{"--check-content", "assets"}, [](const AppOptions& o) { return o.CheckContent == std::string("assets"); }},
      {{"--check-content", "--headless"},
       [](const AppOptions& o) { return o.CheckContent == std::string() && o.Headless; }},
      {{"--save-dir=--odd"}, [](const AppOptions& o) { return o.SaveDir == "--odd"; }},
  };
  for (const Case& c : cases) {
    Parsed p = ParseArgs(c.Args);
    std::string args = ::testing::PrintToString(c.Args);
    EXPECT_TRUE(p.Result.Ok) << args << ": " << p.Result.Error;
    EXPECT_TRUE(c.Check(p.Options)) << args;
  }
}

TEST(CommandLineTest, BadArgumentsNameTheProblem) {
  struct Case {
    std::vector<std::string> Args;
    std::string Mentions;
  };
  // Frames and seeds differ below zero: -3 is read as a number and found out of range, while -1 is
  // no whole number for the unsigned seed. Too many digits count as out of range, not as a bad
  // number, and 18446744073709551616 is 2^64, one more than fits. A separate value that looks like
  // an option is refused, so a forgotten value is named instead of swallowing the next option.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=3"}, "unknown option '--bogus'"},
      {{"headless"}, "unexpected argument 'headless'"},
      {{"-h"}, "unexpected argument '-h'"},
      {{"--frames", "abc"}, "--frames: 'abc' is not a whole number"},
      {{"--frames", "0"}, "--frames: '0' is out of range"},
      {{"--frames", "-3"}, "--frames: '-3' is out of range"},
      {{"--frames", "12x"}, "not a whole number"},
      {{"--frames", "99999999999999999999"}, "out of range"},
      {{"--frames"}, "--frames needs a value (N)"},
      {{"--save-dir", "--headless"}, "--save-dir needs a value (DIR), not the option '--headless'"},
      {{"--frames", "--stats"}, "--frames needs a value (N), not the option '--stats'"},
      {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
      {{"--seed", "18446744073709551616"}, "does not fit in 64 bits"},
      {{"--window", "0x5"}, "--window: '0x5'"},
      {{"--window", "540"}, "not WIDTHxHEIGHT"},
      {{"--window", "540x"}, "not WIDTHxHEIGHT"},
      {{"--window", "20000x960"}, "not WIDTHxHEIGHT"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--save-dir", ""}, "--save-dir: needs a non-empty value"},
      {{"--frames", "1", "--frames", "2"}, "--frames given twice"},
  };
  for (const Case& c : cases) {
    Parsed p = ParseArgs(c.Args);
    std::string args = ::testing::PrintToString(c.Args);
    EXPECT_FALSE(p.Result.Ok) << args;
    // Mentions is a part of the message, so wording around it may change.
    EXPECT_NE(p.Result.Error.find(c.Mentions), std::string::npos) << args << " gave: " << p.Result.Error;
    EXPECT_EQ(p.Result.Error.find('\n'), std::string::npos) << "one line";
  }
}

TEST(CommandLineTest, ConflictingOptions) {
  // Clashes between options are asked of Validate after parsing: --headless excludes --screenshot
  // and --fullscreen but goes with --frames.
  EXPECT_NE(ParseArgs({"--headless", "--screenshot", "s.png"}).Options.Validate(), "");
  EXPECT_NE(ParseArgs({"--headless", "--fullscreen"}).Options.Validate(), "");
  EXPECT_EQ(ParseArgs({"--headless", "--frames", "3"}).Options.Validate(), "");
}

TEST(CommandLineTest, GameOptionsJoinInOneLine) {
  CommandLine line("mintfall");
  AppOptions app;
  app.Register(line);
  std::string level, autoplay;
  int64_t wins = 0;
  std::vector<std::string> shots;
  line.String("--level", "FILE", "play this level", level);
  line.Choice("--autoplay", {"greedy", "random"}, "let a bot play", autoplay);
  line.Int("--wins", "N", "stop after N wins", wins, 1, 1000);
  // A list option may be repeated and keeps the order given, unlike --frames, which is an error
  // when given twice.
  line.StringList("--shot-on", "STATE=FILE", "screenshot on entering STATE", shots);

  auto ok = line.Parse({"--level", "l.json", "--autoplay", "greedy", "--wins=3", "--shot-on", "Finish=a.png",
                        "--shot-on", "Lose=b.png", "--headless"});
  EXPECT_TRUE(ok.Ok) << ok.Error;
  EXPECT_EQ(level, "l.json");
  EXPECT_EQ(autoplay, "greedy");
  EXPECT_EQ(wins, 3);
  EXPECT_EQ(shots, (std::vector<std::string>{"Finish=a.png", "Lose=b.png"}));
  EXPECT_TRUE(app.Headless);

  auto bad = line.Parse({"--autoplay", "smart"});
  EXPECT_NE(bad.Error.find("'smart' is not one of greedy|random"), std::string::npos) << bad.Error;

  std::string help = line.HelpText();
  for (const char* name : {"--help", "--check-content [DIR]", "--autoplay greedy|random", "--shot-on STATE=FILE"})
    EXPECT_NE(help.find(name), std::string::npos) << name;
  EXPECT_EQ(line.UsageLine().find('\n'), std::string::npos);
}

TEST(CommandLineTest, HelpWrapsToEightyColumns) {
  CommandLine line("mintfall");
  bool flag = false;
  std::string text;
  // Long enough to wrap, with a word of 90 characters that no 80-column line can hold.
  const std::string longHelp =
      "a help text long enough to need more than one line of the terminal, with a word "
      "that is far too long to fit: " +
      std::string(90, 'x') + " and more";
  // Enough flags to push the usage onto a second line. They share one variable, as nothing is
  // parsed here.
  for (int i = 0; i < 12; ++i) line.Flag("--option-" + std::to_string(i), "short", flag);
  line.String("--wrapped", "FILE", longHelp, text);
  line.String("--an-option-with-a-very-long-name", "PLACEHOLDER", "help on the next line", text);
  const std::string help = line.HelpText();

  std::vector<std::string> lines;
  std::istringstream in(help);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), 3u);
  // The 16 spaces that open the second line are the length of "usage: mintfall ".
  EXPECT_TRUE(lines[0].starts_with("usage: mintfall [--option-0] ")) << lines[0];
  // The usage goes on under its first group, and no group is split.
  EXPECT_TRUE(lines[1].starts_with(std::string(16, ' ') + "[--")) << lines[1];
  for (const std::string& l : lines) {
    const bool theLongWord = l.find(std::string(90, 'x')) != std::string::npos;
    if (!theLongWord) {
      EXPECT_LE(l.size(), 80u) << l;
    }
  }
  EXPECT_NE(help.find("[--an-option-with-a-very-long-name PLACEHOLDER]"), std::string::npos);
  // Every word of a wrapped help comes back in order; an over-long name has its help below it.
  std::string joined;
  bool inWrapped = false;
  for (const std::string& l : lines) {
    // A line that starts with two spaces and dashes opens an option's entry; the lines below
    // belong to it until the next one.
    if (l.starts_with("  --")) inWrapped = l.starts_with("  --wrapped");
    if (inWrapped) joined += l + " ";
  }
  std::string words;
  // Reading with >> drops padding and line breaks, so only the words and their order are compared.
  // text is reused as a scratch variable.
  for (std::istringstream w(joined); w >> text;) words += (words.empty() ? "" : " ") + text;
  EXPECT_EQ(words, "--wrapped FILE " + longHelp);
  auto at = std::find(lines.begin(), lines.end(), "  --an-option-with-a-very-long-name PLACEHOLDER");
  ASSERT_NE(at, lines.end()) << help;
  ASSERT_NE(at + 1, lines.end());
  // The help column: 2 for the indent, 14 for "--wrapped FILE", the widest name that counts, and 2
  // for the gap.
  EXPECT_EQ(*(at + 1), std::string(2 + 14 + 2, ' ') + "help on the next line");
}
