/*
 * Turns a program's help text into the roff for two sections of its manual page. ReadHelp comes
 * first: it cuts the text into lines and moves one index forward through usage, "options:" and
 * entries, filling the program name, groups and options. SynopsisRoff and OptionsRoff then only
 * format those fields, and both pass their text through Escape so that roff prints it literally.
 */
#include "tools/gen_man/ManPage.hpp"

#include <sstream>

namespace mf {

namespace {

// Blank lines stay as empty strings, which ReadHelp needs to find the end of the usage; a final
// newline adds no extra line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Trim(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(start, end - start + 1));
}

// "--save-dir DIR" in bold and italics; a bracketed optional value keeps its brackets roman.
std::string NameAndValue(const std::string& name, const std::string& value, const char* space = " ") {
  std::string out = "\\fB" + ManPage::Escape(name) + "\\fR";
  if (value.empty()) return out;
  // The size test keeps a bare "[]" out of this branch, as it has no inner text to set in italics.
  if (value.size() > 2 && value.front() == '[' && value.back() == ']')
    return out.append(space).append("[\\fI").append(ManPage::Escape(value.substr(1, value.size() - 2))).append("\\fR]");
  return out.append(space).append("\\fI").append(ManPage::Escape(value)).append("\\fR");
}

}  // namespace

std::string ManPage::Escape(std::string_view text, bool startsLine) {
  std::string out;
  // A single pass, so the backslashes it adds are not escaped again: "--save-dir" becomes
  // "\-\-save\-dir".
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // Roff would take a leading '.' or '\'' as a request; "\&" prints nothing but stops the
  // character being first.
  if (startsLine && !out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

bool ManPage::ReadHelp(std::string_view help, std::string& error) {
  const std::vector<std::string> lines = Lines(help);
  size_t i = 0;
  if (lines.empty() || !lines[0].starts_with("usage: ")) {
    error = "the help does not start with \"usage: \"";
    return false;
  }
  // The usage: the program, then bracketed groups, each possibly followed by "...".
  std::string usage = lines[i++].substr(7);
  for (; i < lines.size() && !lines[i].empty(); ++i) usage.append(" ").append(Trim(lines[i]));
  std::istringstream words(usage);
  words >> _program;
  std::string group;
  int depth = 0;
  // Only a space outside brackets ends a group, so "[--seed N] [--shot-on STATE=FILE]..." gives
  // two, the second keeping its "...".
  for (char c : usage.substr(usage.find(_program) + _program.size())) {
    if (c == ' ' && depth == 0) {
      if (!group.empty()) _groups.push_back(group);
      group.clear();
      continue;
    }
    depth += c == '[' ? 1 : c == ']' ? -1 : 0;
    group += c;
  }
  // The last group has no space after it to end it.
  if (!group.empty()) _groups.push_back(group);
  if (depth != 0) {
    error = "the usage has unbalanced brackets";
    return false;
  }

  // Text between the usage and "options:" is skipped.
  for (; i < lines.size() && lines[i] != "options:"; ++i) {
  }
  if (i == lines.size()) {
    error = "the help has no \"options:\" line";
    return false;
  }
  for (++i; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with("  --")) {
      // "  --name VALUE" then two or more spaces, then the help (or the help on the next line).
      size_t gap = line.find("  ", 2);
      // The search starts at 2 to pass the indent. In "  --seed N  Start" the gap is at 10, so 8
      // characters are taken: "--seed N".
      std::string left = Trim(line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2));
      Option option;
      size_t space = left.find(' ');
      option.Name = left.substr(0, space);
      if (space != std::string::npos) option.Value = left.substr(space + 1);
      if (gap != std::string::npos) option.Help = Trim(line.substr(gap));
      _options.push_back(std::move(option));
    } else if (!Trim(line).empty() && line.starts_with("   ") && !_options.empty()) {
      // Wrapped help belongs to the latest option; its deeper indent keeps a line beginning with
      // "--" from counting as a new entry.
      std::string& text = _options.back().Help;
      text.append(text.empty() ? "" : " ").append(Trim(line));
    } else if (!Trim(line).empty()) {
      error = "unexpected help line \"" + line + "\"";
      return false;
    }
  }
  if (_options.empty()) {
    error = "the help lists no options";
    return false;
  }
  return true;
}

std::string ManPage::SynopsisRoff() const {
  std::string out = ".ad l\n.B " + Escape(_program) + "\n";  // ragged right: the groups are unbreakable
  for (const std::string& g : _groups) {
    // "[--name VALUE]..." -> "[" bold name, italic value "]..."
    size_t close = g.rfind(']');
    // The last ']' is the outer one, so "[--save-dir [DIR]]" keeps "[DIR]" as its value. The tail
    // follows "]" on the output line, so it needs no line-start protection.
    std::string inner = g.substr(1, close - 1), tail = g.substr(close + 1);
    size_t space = inner.find(' ');
    std::string name = inner.substr(0, space);
    std::string value = space == std::string::npos ? "" : inner.substr(space + 1);
    // Unbreakable spaces and no hyphenation keep each group on one line of the page.
    out.append("\\%[").append(NameAndValue(name, value, "\\ ")).append("]").append(Escape(tail, false)).append("\n");
  }
  return out + ".ad\n";
}

std::string ManPage::OptionsRoff() const {
  std::string out;
  // .TP takes the next line as the tag and what follows as the indented body, hence the separate
  // lines.
  for (const Option& o : _options)
    out.append(".TP\n").append(NameAndValue(o.Name, o.Value)).append("\n").append(Escape(o.Help)).append("\n");
  return out;
}

}  // namespace mf
