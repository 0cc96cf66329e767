/*
 * Turns a UTF-8 string into glyph quads placed around the object's origin. The setters that affect
 * layout only store their value and mark it dirty; the next read of the quads or bounds runs
 * Rebuild. That places glyphs in atlas pixels along a pen, line by line, then shifts each line for
 * alignment and scales to local units.
 */
#include "engine/render/TextMesh.hpp"

#include <algorithm>

#include "engine/render/Font.hpp"
#include "engine/render/InstanceList.hpp"

namespace mf {

namespace {
// Decodes one UTF-8 sequence; a malformed byte reads as U+FFFD and is skipped.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  // The lead byte's high bits tell how many bytes follow: 0xC3 >> 5 is 6, so one. A stray
  // continuation byte such as 0x80 fits no pattern and gives -1.
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits, then each further byte adds six: 0xC3 0xA9 gives 3, then
  // (3 << 6) | 0x29 = 0xE9.
  uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Skips the lead byte only, so the byte that broke the sequence is decoded on its own next.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}
}  // namespace

TextMesh::TextMesh() { InstanceList<TextMesh>::Add(this); }
TextMesh::TextMesh(std::string text) : _text(std::move(text)) { InstanceList<TextMesh>::Add(this); }
TextMesh::~TextMesh() { InstanceList<TextMesh>::Remove(this); }

void TextMesh::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  _dirty = true;
}

void TextMesh::SetFont(std::shared_ptr<Font> font) {
  _font = std::move(font);
  _dirty = true;
}

const std::shared_ptr<Font>& TextMesh::GetFont() {
  if (!_font) _font = Font::Default();
  return _font;
}

void TextMesh::SetSize(float lineHeight) {
  _size = std::max(lineHeight, 0.f);
  _dirty = true;
}

void TextMesh::SetAlign(TextAlign align) {
  _align = align;
  _dirty = true;
}

void TextMesh::SetVerticalAlign(TextVerticalAlign align) {
  _valign = align;
  _dirty = true;
}

// Opacity is not part of the quads, so the layout stays valid.
void TextMesh::SetOpacity(float opacity) { _opacity = std::clamp(opacity, 0.f, 1.f); }

const std::vector<TextMesh::Quad>& TextMesh::Layout() {
  if (_dirty) Rebuild();
  return _quads;
}

glm::vec2 TextMesh::LocalMin() {
  Layout();
  return _min;
}

glm::vec2 TextMesh::LocalMax() {
  Layout();
  return _max;
}

void TextMesh::Rebuild() {
  // Everything is reset before the early return, so empty text ends with no quads and zero bounds.
  _dirty = false;
  _quads.clear();
  _min = _max = glm::vec2(0.f);
  if (_text.empty()) return;
  Font& font = *GetFont();
  float unit = font.LineHeight() > 0.f ? _size / font.LineHeight() : 0.f;  // local units per atlas pixel

  // Lines first (pen positions in pixels), then alignment moves each line.
  struct Line {
    size_t First = 0;
    float Width = 0.f;
  };
  // Starts with one line, so lines.back() exists and lines.size() - 1 cannot wrap.
  std::vector<Line> lines{{}};
  float pen = 0.f;
  uint32_t previous = 0;
  for (size_t i = 0; i < _text.size();) {
    uint32_t cp = NextCodepoint(_text, i);
    if (cp == '\n') {
      lines.back().Width = pen;
      // First counts quads, not characters, because invisible glyphs add none.
      lines.push_back({_quads.size(), 0.f});
      pen = 0.f;
      previous = 0;
      continue;
    }
    // Zero marks the start of a line, where there is no pair to kern.
    if (previous) pen += font.Kerning(previous, cp);
    const Glyph& g = font.GetGlyph(cp);
    if (g.Visible)
      _quads.push_back({{pen + g.BoxMin.x, g.BoxMin.y}, {pen + g.BoxMax.x, g.BoxMax.y}, g.UvMin, g.UvMax});
    pen += g.Advance;
    previous = cp;
  }
  lines.back().Width = pen;

  float lineHeight = font.LineHeight();
  // From the first line's ascent to the last line's descent. With line height 10, ascent 8,
  // descent -2 and two lines it is 20; Bottom then puts the baselines at 12 and 2, and the lower
  // edge at 0.
  float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + (font.Ascent() - font.Descent());
  float top = 0.f;  // y of the first baseline relative to the anchor, pixels
  switch (_valign) {
    case TextVerticalAlign::Top: top = -font.Ascent(); break;
    // Centred on the capitals and digits, not on the line box, so numbers sit in the middle.
    case TextVerticalAlign::Middle: top = (lineHeight * static_cast<float>(lines.size() - 1) - font.CapHeight()) * 0.5f; break;
    case TextVerticalAlign::Bottom: top = blockHeight - font.Ascent(); break;
    case TextVerticalAlign::Baseline: top = 0.f; break;
  }
  bool first = true;
  for (size_t l = 0; l < lines.size(); ++l) {
    size_t end = l + 1 < lines.size() ? lines[l + 1].First : _quads.size();
    float shift = _align == TextAlign::Left ? 0.f : _align == TextAlign::Center ? -lines[l].Width * 0.5f : -lines[l].Width;
    float baseline = top - lineHeight * static_cast<float>(l);
    for (size_t q = lines[l].First; q < end; ++q) {
      Quad& quad = _quads[q];
      quad.Min = (quad.Min + glm::vec2(shift, baseline)) * unit;
      quad.Max = (quad.Max + glm::vec2(shift, baseline)) * unit;
      // The first quad replaces the zero bounds, which would otherwise stretch the box to the
      // anchor.
      _min = first ? quad.Min : glm::min(_min, quad.Min);
      _max = first ? quad.Max : glm::max(_max, quad.Max);
      first = false;
    }
  }
}

const std::vector<TextMesh*>& TextMesh::All() { return InstanceList<TextMesh>::All(); }

}  // namespace mf
