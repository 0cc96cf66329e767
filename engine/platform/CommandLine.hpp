#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

// A table of long options ("--name", "--name VALUE" or "--name=VALUE"). Each option is one
// line of registration; its parser returns an error text, or "" when the value is good.
class CommandLine {
public:
  enum class Arity { None, Required, Optional };  // Optional: the next word if it is no option
  using Apply = std::function<std::string(std::optional<std::string_view> value)>;

  struct Option {
    std::string Name;   // with the leading "--"
    std::string Value;  // placeholder shown in help ("N", "DIR"); "" for flags
    std::string Help;
    Arity Takes = Arity::None;
    bool Repeatable = false;
    Apply Parse;
  };

  struct Result {
    bool Ok = true;
    std::string Error;  // "--frames: 'abc' is not a whole number"
  };

  explicit CommandLine(std::string program) : _program(std::move(program)) {}

  void Add(Option option);
  // [SECTION] One-line helpers
  void Flag(const std::string& name, const std::string& help, bool& target);
  void Int(const std::string& name, const std::string& value, const std::string& help, int64_t& target, int64_t min,
           int64_t max);
  void Unsigned(const std::string& name, const std::string& value, const std::string& help,
                std::optional<uint64_t>& target);
  void String(const std::string& name, const std::string& value, const std::string& help, std::string& target);
  void StringList(const std::string& name, const std::string& value, const std::string& help,
                  std::vector<std::string>& target);
  // One of the listed words.
  void Choice(const std::string& name, const std::vector<std::string>& choices, const std::string& help,
              std::string& target);

  Result Parse(int argc, const char* const* argv) const;
  Result Parse(const std::vector<std::string>& args) const;  // without the program name

  // "usage: mintfall [--help] [--frames N] ..." on one line.
  std::string UsageLine() const;
  // The full --help text: the usage, then one entry per option in the order they were added,
  // wrapped to lines of at most 80 columns (the manual pages are made from it).
  std::string HelpText() const;
  const std::string& Program() const { return _program; }

  // Value parsers shared with the helpers; they return "" on success.
  static std::string ParseInt(std::string_view text, int64_t min, int64_t max, int64_t& out);
  static std::string ParseSize(std::string_view text, int& width, int& height);  // "WxH"

private:
  const Option* Find(std::string_view name) const;
  std::string _program;
  std::vector<Option> _options;
};

}  // namespace mf
