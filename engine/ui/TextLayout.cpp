#include "engine/ui/TextLayout.hpp"

#include "engine/ui/Utf8.hpp"

namespace mf {

namespace {
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

void BreakParagraph(std::string_view text, size_t begin, size_t end, float maxWidth, const TextLayout::Advance& advance,
                    std::vector<TextLayout::Line>& out) {
  size_t lineBegin = begin;
  size_t inkEnd = begin;  // after the line's last non-space code point
  float inkWidth = 0.f;   // width up to inkEnd
  float run = 0.f;        // width including trailing spaces
  bool hasInk = false;
  bool afterSpace = false;
  // The last place in the line where a word begins after spaces.
  size_t wordBegin = SIZE_MAX;
  size_t inkEndBeforeWord = begin;
  float inkWidthBeforeWord = 0.f;

  size_t i = begin;
  while (i < end) {
    size_t at = i;
    uint32_t cp = utf8::Next(text, i);
    float a = advance(cp);
    if (IsSpace(cp)) {
      run += a;
      afterSpace = true;
      continue;
    }
    if (afterSpace && hasInk) {
      wordBegin = at;
      inkEndBeforeWord = inkEnd;
      inkWidthBeforeWord = inkWidth;
    }
    afterSpace = false;
    if (maxWidth > 0.f && hasInk && run + a > maxWidth) {
      if (wordBegin != SIZE_MAX) {
        // The current word moves to a new line; the spaces before it vanish.
        out.push_back({lineBegin, inkEndBeforeWord, inkWidthBeforeWord});
        lineBegin = wordBegin;
        run = 0.f;
        for (size_t k = wordBegin; k < at;) run += advance(utf8::Next(text, k));
        hasInk = at > wordBegin;
        inkEnd = at;
        inkWidth = run;
      } else {
        // One word wider than the line: cut it between letters.
        out.push_back({lineBegin, inkEnd, inkWidth});
        lineBegin = inkEnd = at;
        run = inkWidth = 0.f;
        hasInk = false;
      }
      wordBegin = SIZE_MAX;
    }
    run += a;
    inkEnd = i;
    inkWidth = run;
    hasInk = true;
  }
  out.push_back({lineBegin, hasInk ? inkEnd : lineBegin, hasInk ? inkWidth : 0.f});
}
}  // namespace

std::vector<TextLayout::Line> TextLayout::Break(std::string_view text, float maxWidth, const Advance& advance) {
  std::vector<Line> lines;
  Break(text, maxWidth, advance, lines);
  return lines;
}

void TextLayout::Break(std::string_view text, float maxWidth, const Advance& advance, std::vector<Line>& lines) {
  lines.clear();
  size_t begin = 0;
  while (true) {
    size_t nl = text.find('\n', begin);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    BreakParagraph(text, begin, end, maxWidth, advance, lines);
    if (nl == std::string_view::npos) break;
    begin = nl + 1;
  }
}

}  // namespace mf
