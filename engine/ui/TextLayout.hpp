#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace mf {

// Splits text into lines for a label: at line feeds, and when wrapping, at the last space
// that keeps a line within the width (a word longer than the width is cut between
// letters). Widths come from the caller's advance function, so the breaking is the same
// with or without a font atlas.
class TextLayout {
public:
  struct Line {
    size_t Begin = 0;  // byte range in the text, without the break's spaces or line feed
    size_t End = 0;
    float Width = 0.f;
  };
  using Advance = std::function<float(uint32_t codepoint)>;

  // maxWidth <= 0: no wrapping.
  static std::vector<Line> Break(std::string_view text, float maxWidth, const Advance& advance);
  // The same into `lines` (replaced), which keeps its capacity.
  static void Break(std::string_view text, float maxWidth, const Advance& advance, std::vector<Line>& lines);
};

}  // namespace mf
