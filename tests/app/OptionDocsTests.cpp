// The option table is written down three times: --help (from the table itself), the manual
// pages (made from --help at build time) and the README's list. These tests fail as soon as
// an option is added, renamed or dropped in one place but not in the others.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Option name -> value placeholder ("" for flags), in --help order.
using OptionList = std::vector<std::pair<std::string, std::string>>;

OptionList HelpOptions(const std::string& help) {
  OptionList out;
  static const std::regex entry(R"(^  (--[a-z0-9-]+)(?: ([^ ]+))?(?:  |$).*)");
  for (const std::string& line : Lines(help))
    if (std::smatch m; std::regex_match(line, m, entry)) out.emplace_back(m[1], m[2]);
  return out;
}

std::vector<std::string> Names(const OptionList& options) {
  std::vector<std::string> names;
  for (auto& [name, value] : options) names.push_back(name);
  return names;
}

// The tags of the OPTIONS section of a page as `man -l` prints it.
std::vector<std::string> ManOptionNames(const std::string& page) {
  std::string text = Capture("MANWIDTH=200 man -l '" + page + "' 2>&1");
  std::vector<std::string> names;
  bool inOptions = false;
  static const std::regex tag(R"(^       (--[a-z0-9-]+)\b.*)");
  for (const std::string& line : Lines(text)) {
    if (!line.empty() && line[0] != ' ') inOptions = line == "OPTIONS";
    if (std::smatch m; inOptions && std::regex_match(line, m, tag)) names.push_back(m[1]);
  }
  return names;
}

}  // namespace

TEST(OptionDocs, ManualPagesListTheOptionsOfHelp) {
  ASSERT_FALSE(Capture("command -v man").empty()) << "man is missing: scripts/install-deps installs man-db";
  for (const std::string program : {"mintfall", "mintfall-sim"}) {
    SCOPED_TRACE(program);
    const std::string binary = program == "mintfall" ? MINTFALL_BIN : MINTFALL_SIM_BIN;
    std::vector<std::string> help = Names(HelpOptions(Capture("'" + binary + "' --help")));
    ASSERT_GT(help.size(), 3u);
    EXPECT_EQ(ManOptionNames(std::string(MINTFALL_MAN_DIR) + "/" + program + ".6"), help);
  }
}

TEST(OptionDocs, ReadmeListsEveryOptionOfHelp) {
  std::ifstream in(std::string(MINTFALL_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md";
  std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Rows of the option table: "| `--save-dir DIR` | ..." (a row may name several options).
  std::map<std::string, std::string> listed;
  static const std::regex row(R"(^\| (`--.*?) \|.*)"), code(R"(`(--[a-z0-9-]+)(?: ([^`]+))?`)");
  for (const std::string& line : Lines(readme)) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    std::string cell = m[1];
    for (size_t at; (at = cell.find("\\|")) != std::string::npos;) cell.erase(at, 1);  // "\|" in a table cell
    for (std::sregex_iterator it(cell.begin(), cell.end(), code), end; it != end; ++it) listed[(*it)[1]] = (*it)[2];
  }
  const OptionList help = HelpOptions(Capture(std::string("'") + MINTFALL_BIN + "' --help"));
  for (auto& [name, value] : help) {
    auto it = listed.find(name);
    if (it == listed.end()) {
      ADD_FAILURE() << "README.md does not list " << name << " (add a row to its option table)";
      continue;
    }
    if (!it->second.empty()) {
      EXPECT_EQ(it->second, value) << name << "'s value in README.md";
    }
    listed.erase(it);
  }
  for (auto& [name, value] : listed) ADD_FAILURE() << "README.md lists " << name << ", which mintfall does not take";
}

TEST(OptionDocs, HelpLinesFitEightyColumns) {
  for (const std::string binary : {MINTFALL_BIN, MINTFALL_SIM_BIN}) {
    std::vector<std::string> lines = Lines(Capture("'" + binary + "' --help"));
    ASSERT_GT(lines.size(), 5u) << binary;
    EXPECT_EQ(lines[1].find("[--"), lines[0].find("[--")) << "the usage goes on under itself: " << lines[1];
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << binary << ": " << line;
  }
}
