/*
 * Checks the man page generator in both directions: help text made by CommandLine is parsed into
 * usage groups and options, which are then written out as roff. A second test feeds ReadHelp
 * malformed texts and expects each to be refused with a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/CommandLine.hpp"
#include "tools/gen_man/ManPage.hpp"

using namespace mf;

// The page is read back from CommandLine's own help, so every layout the help can take
// must come back as the options it was made from.
TEST(ManPage, ReadsBackEveryOptionOfAHelpText) {
  CommandLine line("prog");
  bool flag = false;
  std::string text;
  std::vector<std::string> list;
  line.Flag("--flag", "a flag", flag);
  line.String("--file", "FILE",
              "a help long enough to wrap over more than one line of eighty columns, ending in "
              "a backslash \\ and -- dashes",
              text);
  line.StringList("--shot", "STATE=FILE", "repeatable", list);
  // An optional value must come back with its brackets, as [DIR], and the leading dot in the help
  // is there to test the roff escaping below.
  line.Add({"--maybe", "DIR", ".starts with a dot", CommandLine::Arity::Optional, false, [](auto) { return ""; }});
  line.String("--an-option-with-a-very-long-name", "PLACEHOLDER", "help on the next line", text);
  line.Flag("--quiet", "", flag);

  ManPage page;
  std::string error;
  ASSERT_TRUE(page.ReadHelp(line.HelpText(), error)) << error << "\n" << line.HelpText();
  EXPECT_EQ(page.Program(), "prog");
  // The dots of a repeatable option stand outside its brackets and still belong to its group.
  EXPECT_EQ(page.UsageGroups(),
            (std::vector<std::string>{"[--flag]", "[--file FILE]", "[--shot STATE=FILE]...", "[--maybe [DIR]]",
                                      "[--an-option-with-a-very-long-name PLACEHOLDER]", "[--quiet]"}));
  struct Expected {
    const char* Name;
    const char* Value;
    const char* Help;
  };
  const Expected expected[] = {
      {"--flag", "", "a flag"},
      {"--file", "FILE",
       "a help long enough to wrap over more than one line of eighty columns, ending in a backslash \\ and -- dashes"},
      {"--shot", "STATE=FILE", "repeatable"},
      {"--maybe", "[DIR]", ".starts with a dot"},
      {"--an-option-with-a-very-long-name", "PLACEHOLDER", "help on the next line"},
      {"--quiet", "", ""},
  };
  // Stops the test on a wrong count, since the loop indexes both lists together.
  ASSERT_EQ(page.Options().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(page.Options()[i].Name, expected[i].Name);
    EXPECT_EQ(page.Options()[i].Value, expected[i].Value);
    EXPECT_EQ(page.Options()[i].Help, expected[i].Help);
  }

  const std::string roff = page.OptionsRoff();
  // A line that begins with a dot is a request in roff, so the zero-width \& must come before it
  // or the help would vanish from the page.
  EXPECT_NE(roff.find(".TP\n\\fB\\-\\-maybe\\fR [\\fIDIR\\fR]\n\\&.starts with a dot\n"), std::string::npos) << roff;
  // The backslash is roff's escape character and has to be written as \e to print as itself.
  EXPECT_NE(roff.find("a backslash \\e and \\-\\- dashes\n"), std::string::npos) << roff;
  // The \% and the escaped space keep an option and its value from being split across lines.
  EXPECT_NE(page.SynopsisRoff().find("\\%[\\fB\\-\\-shot\\fR\\ \\fISTATE=FILE\\fR]...\n"), std::string::npos)
      << page.SynopsisRoff();
}

TEST(ManPage, RefusesTextOfAnotherLayout) {
  // In order: no text at all, a capital in "Usage", a bracket left open, no "options:" heading, a
  // heading with nothing under it, and a stray line that is not indented.
  const char* texts[] = {
      "",
      "Usage: prog [OPTION]...\n\noptions:\n  --help  help\n",
      "usage: prog [--help\n\noptions:\n  --help  help\n",
      "usage: prog [--help]\n\n  --help  help\n",
      "usage: prog [--help]\n\noptions:\n",
      "usage: prog [--help]\n\noptions:\n  --help  help\n-x stray\n",
  };
  for (const char* text : texts) {
    ManPage page;
    std::string error;
    EXPECT_FALSE(page.ReadHelp(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}
