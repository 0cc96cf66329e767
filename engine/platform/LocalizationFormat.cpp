/*
 * Formats floats by working on their decimal digits as text, so rounding, percent and thousands
 * scaling add no binary error. Format scans a pattern and hands each readable placeholder that has
 * a value to FormatOne, which chooses between the shortest text, a letter format and Custom. Fixed
 * decimals come from ShortestDigits followed by RoundFixed; Custom also picks a section, measures
 * it with Analyse and writes it with Render. Faults travel back as problem strings and end in
 * WarnOnce, whose set of patterns already reported is shared by all callers under a mutex.
 */
#include "engine/platform/LocalizationFormat.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>
#include <set>
#include <vector>

#include "engine/platform/Log.hpp"

namespace mf {

namespace {

// |value| = 0.D × 10^Exp; D holds no leading zeros and is empty for zero.
struct Digits {
  // Copied from the sign bit, so it is also set for -0; test D as well before treating the value
  // as negative.
  bool Negative = false;
  std::string D;
  // Where the decimal point lies relative to D: 123.45 is "12345" with 3, and 0.05 is "5" with -1.
  int Exp = 0;
};

// A value rounded to a number of decimals: Int is "" for a zero integer part.
struct Fixed {
  bool Negative = false;
  std::string Int;
  // As filled by RoundFixed, exactly the requested number of decimals, trailing zeros included.
  std::string Frac;
  bool IsZero() const {
    return Int.find_first_not_of('0') == std::string::npos && Frac.find_first_not_of('0') == std::string::npos;
  }
};

// Needs a finite value, since the parsing relies on an exponent being present; FormatOne handles
// NaN and infinity first.
Digits ShortestDigits(float value) {
  Digits d;
  d.Negative = std::signbit(value);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));  // "1.2345e+02"
  size_t e = s.find('e');
  for (char c : s.substr(0, e))
    if (c >= '0' && c <= '9') d.D += c;
  int exp10 = 0;
  std::string_view es = s.substr(e + 1);
  // std::from_chars accepts a leading '-' but not a '+'.
  if (!es.empty() && es[0] == '+') es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), exp10);
  while (!d.D.empty() && d.D.back() == '0') d.D.pop_back();
  // Scientific notation has one digit before the point and 0.D has none, hence the 1: "1.2345e+02"
  // gives 3. Zero has lost its only digit above and gets 0.
  d.Exp = d.D.empty() ? 0 : exp10 + 1;
  return d;
}

Fixed RoundFixed(const Digits& d, int decimals) {
  std::string digits = d.D;
  int exp = d.Exp;
  // For 2.675 with two decimals, "2675" and exponent 1 give keep = 3; the digit at index 3 is '5',
  // so "267" becomes "268". If keep reaches past the digits, nothing needs rounding.
  int keep = exp + decimals;  // digits whose place is at least 10^-decimals
  if (keep < static_cast<int>(digits.size())) {
    // The first digit lies below the deciding place, so the value is under half a unit and becomes
    // zero: 0.004 with one decimal gives -1. At keep = 0 the first digit still decides, and 0.05
    // rounds up to 0.1.
    if (keep < 0) {
      digits.clear();
    } else {
      bool up = digits[static_cast<size_t>(keep)] >= '5';  // half away from zero
      digits.resize(static_cast<size_t>(keep));
      if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
          ++digits[static_cast<size_t>(i)];
        } else {
          // The carry ran through every kept digit, so the number gains a place: 9.99 with one
          // decimal goes from "99" to "00" to "100", and the exponent from 1 to 2, which reads
          // 10.0.
          digits.insert(digits.begin(), '1');
          ++exp;
        }
      }
    }
  }
  Fixed f;
  if (digits.empty()) {
    // A value rounded away leaves here with Negative still false, so -0.004 with two decimals
    // shows 0.00.
    f.Frac.assign(static_cast<size_t>(std::max(0, decimals)), '0');
    return f;
  }
  // Places beyond the stored digits are zeros: "12" with exponent 4 gives 1200.
  for (int i = 0; i < exp; ++i) f.Int += i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
  for (int j = 0; j < decimals; ++j) {
    int index = exp + j;
    // A negative index is a zero between the point and the first digit: 0.05 has exponent -1, so
    // its decimals are '0', then '5'.
    f.Frac += index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)] : '0';
  }
  f.Negative = d.Negative && !f.IsZero();
  return f;
}

std::string Grouped(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    out += digits[i];
    size_t rest = digits.size() - 1 - i;
    // A comma follows a digit when a positive multiple of three digits remains: 1234567 gives
    // 1,234,567.
    if (rest > 0 && rest % 3 == 0) out += ',';
  }
  return out;
}

std::string Shortest(float value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, static_cast<size_t>(r.ptr - buf));
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s == "-0" ? "0" : s;
}

// [SECTION] Custom numeric formats

struct Layout {
  int IntPlaceholders = 0;
  // Counted from the first '0' to the last integer placeholder, so a '#' after a '0' also forces a
  // digit: "#0##" gives 3.
  int MinInt = 0;
  int FracPlaceholders = 0;
  // Position of the last '0' after the point: "0.0#0#" gives 3.
  int MinFrac = 0;
  bool Grouping = false;
  int Scale = 0;  // thousands divided away
  int Percent = 0;
};

// Skips a quoted literal or an escape at s[i]; returns false when s[i] starts neither.
bool SkipLiteral(std::string_view s, size_t& i, std::string* out) {
  char c = s[i];
  if (c == '\\') {
    if (i + 1 < s.size() && out) *out += s[i + 1];
    // Leaves i on the last character consumed, because the callers' loops advance it once more.
    i += 1;
    return true;
  }
  if (c == '\'' || c == '"') {
    size_t close = s.find(c, i + 1);
    // An unclosed quote runs to the end of the text.
    if (close == std::string_view::npos) close = s.size();
    if (out) out->append(s.substr(i + 1, close - i - 1));
    i = close;
    return true;
  }
  return false;
}

std::vector<std::string_view> Sections(std::string_view format) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (SkipLiteral(format, i, nullptr)) continue;
    // Only two semicolons split; a later one stays in the third section as literal text. The
    // result holds at least one section, even if empty.
    if (format[i] == ';' && out.size() < 2) {
      out.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(format.substr(start));
  return out;
}

Layout Analyse(std::string_view s) {
  Layout l;
  bool afterPoint = false, seenInt = false;
  int firstZero = -1, commas = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (SkipLiteral(s, i, nullptr)) continue;
    char c = s[i];
    if (c == '0' || c == '#') {
      if (!afterPoint) {
        // A comma's meaning depends on what follows. Before another integer placeholder it asks
        // for grouping, as in "#,##0"; commas still pending at the point or the end each divide by
        // 1000, so "0,," gives Scale 2.
        if (commas > 0 && seenInt) l.Grouping = true;
        commas = 0;
        if (c == '0' && firstZero < 0) firstZero = l.IntPlaceholders;
        ++l.IntPlaceholders;
        seenInt = true;
      } else {
        ++l.FracPlaceholders;
        if (c == '0') l.MinFrac = l.FracPlaceholders;
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      l.Scale += commas;
      commas = 0;
    } else if (c == ',' && !afterPoint && seenInt) {
      ++commas;
    } else if (c == '%') {
      ++l.Percent;
    }
  }
  if (!afterPoint) l.Scale += commas;
  l.MinInt = firstZero < 0 ? 0 : l.IntPlaceholders - firstZero;
  return l;
}

std::string Render(std::string_view s, const Layout& l, const Fixed& f, bool withSign) {
  std::string digits = f.Int;
  if (static_cast<int>(digits.size()) < l.MinInt) digits.insert(0, static_cast<size_t>(l.MinInt) - digits.size(), '0');
  std::string frac = f.Frac;
  while (static_cast<int>(frac.size()) > l.MinFrac && frac.back() == '0') frac.pop_back();
  const int count = static_cast<int>(digits.size());
  std::string out = withSign && f.Negative ? "-" : "";
  auto emit = [&](int from, int to) {
    for (int d = from; d < to; ++d) {
      out += digits[static_cast<size_t>(d)];
      int rest = count - 1 - d;
      if (l.Grouping && rest > 0 && rest % 3 == 0) out += ',';
    }
  };
  int k = 0, j = 0;
  bool afterPoint = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (SkipLiteral(s, i, &out)) continue;
    char c = s[i];
    if ((c == '0' || c == '#') && !afterPoint) {
      // Aligns placeholders with digits from the right. For 1234 in "0", d is 3 and the first
      // placeholder writes all four digits; for 5 in "#,##0", d runs from -3 to 0 and only the
      // last one writes.
      int d = k + (count - l.IntPlaceholders);  // the leftmost placeholder takes the excess digits
      if (k == 0)
        emit(0, std::max(0, d + 1));
      else if (d >= 0)
        emit(d, d + 1);
      ++k;
    } else if (c == '.' && !afterPoint) {
      // Without integer placeholders the whole part is written here, so 12.5 in ".00" gives 12.50.
      if (l.IntPlaceholders == 0) emit(0, count);
      afterPoint = true;
      // The point disappears with the last decimal: 3 in "0.##" gives 3.
      if (!frac.empty()) out += '.';
    } else if (c == '0' || c == '#') {
      if (j < static_cast<int>(frac.size())) out += frac[static_cast<size_t>(j)];
      ++j;
    } else if (c != ',') {
      out += c;
    }
  }
  return out;
}

std::string Custom(float value, std::string_view format) {
  auto sections = Sections(format);
  Digits d = ShortestDigits(value);
  std::string_view section = sections[0];
  bool withSign = true;
  // An empty negative section falls back to the first, which keeps the minus sign.
  if (sections.size() >= 2 && d.Negative && !d.D.empty() && !sections[1].empty()) {
    section = sections[1];
    withSign = false;  // the negative section writes its own sign
  }
  auto rounded = [&](std::string_view sec, Layout& l) {
    l = Analyse(sec);
    Digits scaled = d;
    // Shifts the exponent instead of multiplying the float: 0.125 in "0%" goes from exponent 0 to
    // 2 and rounds to 13%.
    if (!scaled.D.empty()) scaled.Exp += 2 * l.Percent - 3 * l.Scale;
    return RoundFixed(scaled, l.FracPlaceholders);
  };
  Layout l;
  Fixed f = rounded(section, l);
  // Tested after rounding, so 0.004 in "0.00;-0.00;none" shows none.
  if (f.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
    section = sections[2];
    f = rounded(section, l);
    withSign = false;
  }
  return Render(section, l, f, withSign);
}

// "" on success, else what is wrong.
std::string FormatOne(float value, std::string_view format, std::string& out) {
  if (std::isnan(value) || std::isinf(value)) {
    out = std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
    return "";
  }
  if (format.empty()) {
    out = Shortest(value);
    return "";
  }
  // One letter with at most two digits, such as F2, is a standard format; anything else, such as
  // 0.0, goes to Custom.
  bool standard = format.size() <= 3 && std::isalpha(static_cast<unsigned char>(format[0]));
  for (size_t i = 1; standard && i < format.size(); ++i) standard = std::isdigit(static_cast<unsigned char>(format[i]));
  if (!standard) {
    out = Custom(value, format);
    return "";
  }
  int precision = 2;
  if (format.size() > 1) std::from_chars(format.data() + 1, format.data() + format.size(), precision);
  switch (format[0]) {
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      Fixed f = RoundFixed(ShortestDigits(value), precision);
      // RoundFixed leaves Int empty below one, so 0.5 with F needs this zero to give 0.50.
      std::string digits = f.Int.empty() ? "0" : f.Int;
      bool grouped = format[0] == 'N' || format[0] == 'n';
      out.clear();
      if (f.Negative) out += '-';
      out += grouped ? Grouped(digits) : digits;
      if (!f.Frac.empty()) {
        out += '.';
        out += f.Frac;
      }
      return "";
    }
    case 'G':
    case 'g':
    case 'R':
    case 'r': out = Shortest(value); return "";
    default: out = Shortest(value); return fmt::format("the format '{}' is not one this game knows", format);
  }
}

void WarnOnce(std::string_view pattern, const std::string& problem) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> warned;
  std::lock_guard lock(mutex);
  // Keyed by the pattern alone, so a different problem in the same pattern stays silent.
  if (!warned.emplace(pattern).second) return;
  Log::Warning("text \"{}\": {}; shown as written", pattern, problem);
}

}  // namespace

std::string LocalizationFormat::FormatNumber(float value, std::string_view format) {
  std::string out;
  std::string problem = FormatOne(value, format, out);
  if (!problem.empty()) WarnOnce(format, problem);
  return out;
}

std::string LocalizationFormat::Format(std::string_view pattern, std::span<const float> values) {
  constexpr long kMaxWidth = 256;  // a width from a translation must not allocate without bound
  std::string out, problem;
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        out += '}';
        i += 2;
      } else {
        problem = "a '}' without its '{' (write }} for a brace)";
        out += '}';
        ++i;
      }
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    size_t close = pattern.find('}', i + 1);
    if (close == std::string_view::npos) {
      problem = "a '{' without its '}'";
      out.append(pattern.substr(i));
      break;
    }
    std::string_view raw = pattern.substr(i, close - i + 1);
    std::string_view item = pattern.substr(i + 1, close - i - 1);
    i = close + 1;
    size_t colon = item.find(':');
    std::string_view head = item.substr(0, colon);
    std::string_view format = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    // The format was cut off first, so the comma in {0:#,##0} is not read as a width.
    size_t comma = head.find(',');
    std::string_view indexText = head.substr(0, comma);
    size_t index = 0;
    long width = 0;
    auto [indexEnd, indexErr] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    // The number must fill the whole field, so {0x} is refused; an unsigned parse also refuses
    // {-1}.
    bool ok = !indexText.empty() && indexErr == std::errc() && indexEnd == indexText.data() + indexText.size();
    if (ok && comma != std::string_view::npos) {
      std::string_view w = head.substr(comma + 1);
      while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
      auto [wEnd, wErr] = std::from_chars(w.data(), w.data() + w.size(), width);
      ok = !w.empty() && wErr == std::errc() && wEnd == w.data() + w.size();
    }
    if (!ok) {
      problem = fmt::format("'{}' is not a placeholder like {{0}} or {{0:0.0}}", raw);
      out.append(raw);
      continue;
    }
    if (index >= values.size()) {
      problem = fmt::format("'{}' has no value ({} given)", raw, values.size());
      out.append(raw);
      continue;
    }
    std::string text;
    std::string bad = FormatOne(values[index], format, text);
    if (!bad.empty()) problem = bad;
    // Clamping comes before the negation below, which would overflow for the smallest long.
    long w = std::clamp(width, -kMaxWidth, kMaxWidth);
    size_t pad = static_cast<size_t>(w < 0 ? -w : w);
    if (text.size() < pad) text.insert(width < 0 ? text.size() : 0, pad - text.size(), ' ');
    out += text;
  }
  // Only the last problem found is reported for a pattern with several.
  if (!problem.empty()) WarnOnce(pattern, problem);
  return out;
}

}  // namespace mf
