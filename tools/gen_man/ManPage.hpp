#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mf {

// A program's --help text read back as its option table, written out as the roff of a
// manual page's SYNOPSIS and OPTIONS. The help layout it reads is CommandLine::HelpText's:
// "usage: PROGRAM [GROUP]..." wrapped under itself, a blank line, "options:", then one
// entry per option ("  --name VALUE  help") with its help wrapped under the help column.
class ManPage {
public:
  struct Option {
    std::string Name;   // "--save-dir"
    std::string Value;  // "DIR", "[DIR]" or "" for flags
    std::string Help;   // one line, words joined by single spaces
  };

  // False with `error` set when the text does not have that layout.
  bool ReadHelp(std::string_view help, std::string& error);

  const std::string& Program() const { return _program; }
  const std::vector<std::string>& UsageGroups() const { return _groups; }
  const std::vector<Option>& Options() const { return _options; }

  std::string SynopsisRoff() const;
  std::string OptionsRoff() const;

  // Text as roff prints it: backslashes and minus signs escaped, and text that starts a line
  // protected when it begins with a control character ('.' or '\'').
  static std::string Escape(std::string_view text, bool startsLine = true);

private:
  std::string _program;
  std::vector<std::string> _groups;  // "[--seed N]", "[--shot-on STATE=FILE]..."
  std::vector<Option> _options;
};

}  // namespace mf
