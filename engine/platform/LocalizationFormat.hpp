#pragma once
#include <span>
#include <string>
#include <string_view>

namespace mf {

// Composite formatting of translated texts with float values: "Level {0}" with 12 gives
// "Level 12"; "{0:0.0}" gives "12.0". A placeholder is {index[,width][:format]}; a negative
// width pads on the right; {{ and }} stand for braces. Formats:
//   (none)        the shortest text that reads back as the same float: 12, 0.1, 1E+10
//   F<n>, N<n>    n decimals (default 2); N groups thousands with ','
//   custom        0 (a digit, always shown), # (a digit if any), . (decimal point),
//                 , (thousands groups between digits; right before the point or at the end
//                 it divides by 1000), % (times 100), 'text' or \c (literal), anything else
//                 literal; up to three sections "positive;negative;zero"
// Rounding is half away from zero on the float's shortest decimal digits, so 2.675 with
// "0.00" shows 2.68. A value that rounds to zero shows no minus sign. A placeholder that
// cannot be read, or has no value, stays as written; the first time a pattern shows such a
// fault it prints one warning line.
class LocalizationFormat {
public:
  static std::string Format(std::string_view pattern, std::span<const float> values);
  static std::string FormatNumber(float value, std::string_view format);
};

}  // namespace mf
