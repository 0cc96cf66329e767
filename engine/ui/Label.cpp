/*
 * Lays text out in lines and draws it glyph by glyph, with an optional shadow and outline beneath
 * the face. RequestFonts asks for the characters ahead of the frame, and Draw then fetches the
 * font at the same BakeSize. Line breaking happens once per draw; each pass of DrawRun repeats the
 * same lines with its own offset and colour.
 */
#include "engine/ui/Label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontAtlas.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/UIPainter.hpp"
#include "engine/ui/Utf8.hpp"

namespace mf {

// A non-finite size keeps the old one; a negative size becomes 0, which draws nothing.
void Label::SetFontSize(float size) { _fontSize = std::isfinite(size) ? std::max(size, 0.f) : _fontSize; }

// Used by both RequestFonts and Draw, which must agree on the size or Draw would look up a face
// that was not requested. A drawn size of 48 at canvas scale 0.5 gives 24 pixels, subject to the
// atlas limits.
int Label::BakeSize(float canvasScale) const {
  return std::clamp(static_cast<int>(std::lround(DrawnSize() * canvasScale)), FontAtlas::MinPixelSize,
                    FontAtlas::MaxPixelSize);
}

void Label::RequestFonts(FontAtlas& atlas, float canvasScale) const {
  if (_text.empty() || _fontSize <= 0.f) return;
  atlas.Request(_font, BakeSize(canvasScale), _text);
}

// The text laid out once per draw; the shadow, the outline's copies and the face share it.
struct Label::Run {
  ImFont* Font = nullptr;
  float Scale = 1.f;  // local units per font pixel
  // Borrowed, like Lines: a Run is valid only during the Draw call that fills it.
  const UIRect* Rect = nullptr;
  const std::vector<TextLayout::Line>* Lines = nullptr;
};

namespace {
// A tab is drawn as a space; other control characters take no room.
GlyphQuad GlyphOf(ImFont* font, uint32_t cp) {
  if (cp == '\t') cp = ' ';
  return cp < 0x20 ? GlyphQuad{} : UIPainter::Glyph(font, cp);
}
}  // namespace

void Label::Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const {
  if (_text.empty() || _fontSize <= 0.f) return;
  Color color = DrawColor(groupAlpha);
  if (color.a <= 0.f) return;
  Run run;
  run.Font = painter.Font(_font, BakeSize(painter.CanvasScale()));
  if (!run.Font) return;
  // Brings the baked glyphs back to canvas units: 48 units from a 24 pixel face gives 2. This also
  // makes up for rounding and clamping in BakeSize.
  run.Scale = DrawnSize() / UIPainter::FontPixelSize(run.Font);
  run.Rect = &rect;
  static std::vector<TextLayout::Line> lines;  // scratch kept between frames
  ImFont* font = run.Font;
  float scale = run.Scale;
  // Widths are measured with the same scaled advances DrawRun steps by, so breaks and alignment
  // match the drawn glyphs. A width of 0 stands for no wrapping.
  TextLayout::Break(_text, _wrap ? rect.Size.x : 0.f, [font, scale](uint32_t cp) { return GlyphOf(font, cp).Advance * scale; },
                    lines);
  run.Lines = &lines;

  // Later passes cover earlier ones, so the order is shadow, outline, face. Shadow and outline
  // alpha is multiplied by the label's, so they fade along with it.
  if (_shadow.Enabled) {
    Color c = _shadow.Tint;
    c.a *= color.a;
    DrawRun(painter, run, _shadow.Offset, c);
  }
  if (_outline.Enabled && _outline.Width > 0.f) {
    Color c = _outline.Tint;
    c.a *= color.a;
    // The diagonals are scaled by about 1/√2 to lie as far out as the straight directions.
    static constexpr glm::vec2 dirs[8] = {{1, 0},
                                          {-1, 0},
                                          {0, 1},
                                          {0, -1},
                                          {0.7071f, 0.7071f},
                                          {-0.7071f, 0.7071f},
                                          {0.7071f, -0.7071f},
                                          {-0.7071f, -0.7071f}};
    for (glm::vec2 d : dirs) DrawRun(painter, run, d * _outline.Width, c);
  }
  DrawRun(painter, run, glm::vec2(0.f), color);
}

void Label::DrawRun(UIPainter& painter, const Run& run, glm::vec2 offset, const Color& color) const {
  ImFont* font = run.Font;
  const float scale = run.Scale;
  const UIRect& rect = *run.Rect;
  const std::vector<TextLayout::Line>& lines = *run.Lines;
  auto glyph = [font](uint32_t cp) { return GlyphOf(font, cp); };

  float lineHeight = DrawnSize() * _lineSpacing;
  // Line spacing counts between lines only: two lines of size 20 at spacing 1.5 take 30 + 20 = 50.
  // In a rectangle 100 high, middle alignment then starts 25 below the top.
  float total = lineHeight * static_cast<float>(lines.size() - 1) + DrawnSize();
  float fromTop = VerticalFractionFromTop(_alignment);
  float top = rect.Max().y - (rect.Size.y - total) * fromTop + offset.y;

  for (size_t n = 0; n < lines.size(); ++n) {
    const auto& line = lines[n];
    float x = rect.Min.x + (rect.Size.x - line.Width) * HorizontalFraction(_alignment) + offset.x;
    float y = top - lineHeight * static_cast<float>(n);
    painter.SnapFrom({x, y});
    for (size_t i = line.Begin; i < line.End;) {
      GlyphQuad g = glyph(utf8::Next(_text, i));
      if (g.Visible) {
        // Glyph boxes measure y downwards from the line's top while the canvas has y up, so Max.y
        // gives the lower corners.
        const glm::vec2 corners[4] = {{x + g.Min.x * scale, y - g.Max.y * scale},
                                      {x + g.Max.x * scale, y - g.Max.y * scale},
                                      {x + g.Max.x * scale, y - g.Min.y * scale},
                                      {x + g.Min.x * scale, y - g.Min.y * scale}};
        painter.GlyphQuadAt(corners, g, color);
      }
      x += g.Advance * scale;
    }
  }
  // Keeps the last line's snapping from carrying over to whatever the painter draws next.
  painter.ClearSnap();
}

}  // namespace mf
