/*
 * Parses long options against a registered table and builds the usage and help texts from the same
 * table. The typed helpers wrap a value parser in a lambda that captures the caller's target by
 * reference, and pass it to Add. Parse looks up each word with Find, settles the value by the
 * option's arity and calls the lambda, which writes the target or returns an error text. Parsing
 * stops at the first error, so targets set by earlier options keep their new values.
 */
#include "engine/platform/CommandLine.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace mf {

namespace {
// Text over 64 bytes is cut, with the dots placed inside the closing quote.
std::string Quote(std::string_view text) {
  // Keep the error line one line and readable whatever the player typed.
  std::string out = "'";
  // Without the cast, a signed char would make UTF-8 bytes negative, and they would turn into '?'
  // as well.
  for (char c : text.substr(0, 64)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
  if (text.size() > 64) out += "...";
  return out + "'";
}
}  // namespace

void CommandLine::Add(Option option) { _options.push_back(std::move(option)); }

// Exact match; if a name was added twice, the first entry wins. The pointer leads into _options,
// so a later Add may invalidate it.
const CommandLine::Option* CommandLine::Find(std::string_view name) const {
  for (auto& o : _options)
    if (o.Name == name) return &o;
  return nullptr;
}

// [SECTION] Value parsers

std::string CommandLine::ParseInt(std::string_view text, int64_t min, int64_t max, int64_t& out) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // On overflow from_chars still moves ptr past the digits, so 99999999999999999999 gets the range
  // message below, while 12x stops at the x and is refused here.
  if (text.empty() || ec == std::errc::invalid_argument || ptr != end)
    return fmt::format("{} is not a whole number", Quote(text));
  if (ec == std::errc::result_out_of_range || value < min || value > max)
    return fmt::format("{} is out of range ({} to {})", Quote(text), min, max);
  // out is written on success alone, so a failed parse leaves the default in place.
  out = value;
  return "";
}

std::string CommandLine::ParseSize(std::string_view text, int& width, int& height) {
  // Splits at the first x: 540x960 gives 540 and 960, while 5x4x3 leaves 4x3 as the height, which
  // ParseInt refuses.
  size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return fmt::format("{} is not WIDTHxHEIGHT (e.g. 540x960)", Quote(text));
  int64_t w = 0, h = 0;
  constexpr int64_t kMaxSide = 16384;
  if (!ParseInt(text.substr(0, x), 1, kMaxSide, w).empty() || !ParseInt(text.substr(x + 1), 1, kMaxSide, h).empty())
    return fmt::format("{} is not WIDTHxHEIGHT with sides from 1 to {}", Quote(text), kMaxSide);
  // Both sides are parsed before either is written, so a bad height leaves width unchanged too.
  // The limit kMaxSide keeps the casts lossless.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return "";
}

// [SECTION] One-line helpers

void CommandLine::Flag(const std::string& name, const std::string& help, bool& target) {
  // The lambda refers to target, which must outlive every Parse on this table.
  Add({name, "", help, Arity::None, false, [&target](auto) {
         target = true;
         return std::string();
       }});
}

void CommandLine::Int(const std::string& name, const std::string& value, const std::string& help, int64_t& target,
                      int64_t min, int64_t max) {
  // Parse supplies a value for Arity::Required before it calls the lambda, so *v needs no check.
  Add({name, value, help, Arity::Required, false,
       [&target, min, max](auto v) { return ParseInt(*v, min, max, target); }});
}

void CommandLine::Unsigned(const std::string& name, const std::string& value, const std::string& help,
                           std::optional<uint64_t>& target) {
  Add({name, value, help, Arity::Required, false, [&target](auto v) -> std::string {
         uint64_t parsed = 0;
         const char* end = v->data() + v->size();
         // For an unsigned type from_chars takes no minus sign, so -1 is refused rather than
         // wrapped to a huge number.
         auto [ptr, ec] = std::from_chars(v->data(), end, parsed);
         if (v->empty() || ec == std::errc::invalid_argument || ptr != end)
           return fmt::format("{} is not a whole number from 0 up", Quote(*v));
         if (ec == std::errc::result_out_of_range) return fmt::format("{} does not fit in 64 bits", Quote(*v));
         target = parsed;
         return "";
       }});
}

void CommandLine::String(const std::string& name, const std::string& value, const std::string& help,
                         std::string& target) {
  Add({name, value, help, Arity::Required, false, [&target](auto v) -> std::string {
         if (v->empty()) return "needs a non-empty value";
         target = std::string(*v);
         return "";
       }});
}

void CommandLine::StringList(const std::string& name, const std::string& value, const std::string& help,
                             std::vector<std::string>& target) {
  // Repeatable is true here, so each use of the option appends one item, in command-line order.
  Add({name, value, help, Arity::Required, true, [&target](auto v) -> std::string {
         if (v->empty()) return "needs a non-empty value";
         target.emplace_back(*v);
         return "";
       }});
}

void CommandLine::Choice(const std::string& name, const std::vector<std::string>& choices, const std::string& help,
                         std::string& target) {
  std::string shown;
  for (auto& c : choices) shown += (shown.empty() ? "" : "|") + c;
  // choices and shown are copied because the lambda outlives this call; target stays a reference.
  Add({name, shown, help, Arity::Required, false, [&target, choices, shown](auto v) -> std::string {
         if (std::find(choices.begin(), choices.end(), *v) == choices.end())
           return fmt::format("{} is not one of {}", Quote(*v), shown);
         target = std::string(*v);
         return "";
       }});
}

// [SECTION] Parsing

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) const {
  std::vector<std::string> args;
  // Skips the program name. A null entry becomes an empty word, since a std::string cannot be
  // built from null.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) const {
  std::vector<const Option*> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view word = args[i];
    if (!word.starts_with("--")) return {false, fmt::format("unexpected argument {}", Quote(word))};
    std::optional<std::string_view> value;
    std::string_view name = word;
    // Only the first = splits, so --a=b=c gives the value b=c. With --a= the value is present but
    // empty, which differs from no value.
    if (size_t eq = word.find('='); eq != std::string_view::npos) {
      name = word.substr(0, eq);
      value = word.substr(eq + 1);
    }
    const Option* option = Find(name);
    if (!option) return {false, fmt::format("unknown option {}", Quote(name))};
    // Comparing pointers is enough, as the table does not change during a parse.
    if (!option->Repeatable && std::find(seen.begin(), seen.end(), option) != seen.end())
      return {false, fmt::format("{} given twice", option->Name)};
    seen.push_back(option);
    switch (option->Takes) {
      case Arity::None:
        if (value) return {false, fmt::format("{} takes no value", option->Name)};
        break;
      case Arity::Required:
        if (!value) {
          if (i + 1 >= args.size()) return {false, fmt::format("{} needs a value ({})", option->Name, option->Value)};
          // "--save-dir --headless" forgot the folder; taking the option as the value would
          // make a folder named "--headless". The "=" form still passes such a value on purpose.
          if (std::string_view(args[i + 1]).starts_with("--"))
            return {false, fmt::format("{} needs a value ({}), not the option {} (write {}={} to mean that value)",
                                       option->Name, option->Value, Quote(args[i + 1]), option->Name, args[i + 1])};
          // Advancing i consumes the word, so the loop does not read it again as an option. A
          // value such as -5 gets here because only a double dash is refused.
          value = args[++i];
        }
        break;
      case Arity::Optional:
        // With no usable next word, value stays empty and the option's parser sees that it came
        // alone.
        if (!value && i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) value = args[++i];
        break;
    }
    // The value is a view into args, so a parser that keeps it must copy it.
    if (std::string error = option->Parse(value); !error.empty())
      return {false, fmt::format("{}: {}", option->Name, error)};
  }
  return {};
}

// [SECTION] Help

std::string CommandLine::UsageLine() const {
  std::string line = "usage: " + _program;
  for (auto& o : _options) {
    // A required value shows as [--frames N], an optional one as [--check-content [DIR]].
    line += " [" + o.Name;
    if (o.Takes == Arity::Required) line += " " + o.Value;
    if (o.Takes == Arity::Optional) line += " [" + o.Value + "]";
    line += "]";
    if (o.Repeatable) line += "...";
  }
  return line;
}

namespace {
constexpr size_t kHelpWidth = 80;      // columns of every --help line
constexpr size_t kMaxNameColumn = 26;  // longer option names put their help on the next line

// Appends `words` to `text` as lines of at most kHelpWidth columns. The first line continues
// after `used` columns already written; later lines start with `indent` spaces. A word that
// alone is wider than a line still gets a line of its own rather than being cut.
void AppendWrapped(std::string& text, const std::vector<std::string>& words, size_t used, size_t indent) {
  size_t column = used;
  bool lineEmpty = true;
  for (const std::string& word : words) {
    // The 1 counts the joining space: at column 70 a word of 9 still fits, since 70 + 1 + 9 = 80,
    // but one of 10 wraps.
    if (!lineEmpty && column + 1 + word.size() > kHelpWidth) {
      text += '\n';
      text.append(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    lineEmpty = false;
  }
  // Runs for an empty list too, so an option without help text still ends its line.
  text += '\n';
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    // Skips the empty pieces between repeated spaces.
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}
}  // namespace

std::string CommandLine::HelpText() const {
  // The usage wraps between option groups, never inside one, under the first group.
  std::string text = "usage: " + _program;
  std::vector<std::string> groups;
  for (auto& o : _options) {
    std::string group = "[" + o.Name;
    if (o.Takes == Arity::Required) group += " " + o.Value;
    if (o.Takes == Arity::Optional) group += " [" + o.Value + "]";
    group += "]";
    if (o.Repeatable) group += "...";
    groups.push_back(std::move(group));
  }
  text += ' ';
  // The same size serves as columns used and as indent: for a program named game, later lines
  // start after 12 spaces.
  AppendWrapped(text, groups, text.size(), text.size());
  text += "\noptions:\n";

  std::vector<std::string> left;
  size_t width = 0;
  for (auto& o : _options) {
    std::string l = o.Name;
    if (o.Takes == Arity::Required) l += " " + o.Value;
    if (o.Takes == Arity::Optional) l += " [" + o.Value + "]";
    // Longer names do not widen the column, so one long option cannot push every help text to the
    // right.
    if (l.size() <= kMaxNameColumn) width = std::max(width, l.size());
    left.push_back(std::move(l));
  }
  // Two spaces stand before the names and two after the widest: a width of 20 puts the help at
  // column 24.
  const size_t helpColumn = 2 + width + 2;
  for (size_t i = 0; i < _options.size(); ++i) {
    text += "  " + left[i];
    size_t used = 2 + left[i].size();
    if (left[i].size() > width) {
      text += '\n';
      // The new line has nothing on it yet, so the padding below must span the whole helpColumn.
      used = 0;
    }
    std::vector<std::string> words = SplitWords(_options[i].Help);
    // used is at most 2 + width here, so the unsigned subtraction cannot wrap and leaves at least
    // two spaces.
    if (!words.empty()) text.append(helpColumn - used, ' ');
    AppendWrapped(text, words, helpColumn, helpColumn);
  }
  return text;
}

}  // namespace mf
