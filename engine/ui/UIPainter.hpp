#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/ui/UITypes.hpp"

struct ImDrawList;
struct ImFont;

namespace mf {

class Canvas;
class FontAtlas;
class Texture2D;

// A texture laid across a local rectangle (a sprite's region).
struct TextureFill {
  Texture2D* Texture = nullptr;
  glm::vec4 Uv{0.f, 0.f, 1.f, 1.f};  // left, top, right, bottom
  UIRect Rect;
};

// One glyph of a baked font, in the font's pixels: the quad relative to the pen (x) and
// the line's top (y, downwards), its texture corners and the advance.
struct GlyphQuad {
  glm::vec2 Min{0.f}, Max{0.f};
  glm::vec2 UvMin{0.f}, UvMax{0.f};
  float Advance = 0.f;
  bool Visible = false;
};

// Draws graphics into the UI's draw list. Graphics give it geometry in their local space;
// the painter maps it through the element's transform to the screen.
class UIPainter {
public:
  UIPainter(ImDrawList* list, FontAtlas* fonts, glm::vec2 screenPixels, glm::vec2 pixelsToDraw);

  // The element about to be drawn: its local-to-canvas matrix and its canvas.
  void SetElement(const glm::mat4& localToCanvas, const Canvas& canvas);
  float CanvasScale() const { return _canvasScale; }
  // Screen pixels per local unit along the element's x and y axes.
  glm::vec2 PixelsPerUnit() const;

  // A convex polygon (either winding), anti-aliased; textured when `fill` is given.
  void FillConvex(const std::vector<glm::vec2>& local, const Color& color, const TextureFill* fill = nullptr);
  // A star-shaped region fanned from `center` (radial fills); not anti-aliased.
  void FillFan(glm::vec2 center, const std::vector<glm::vec2>& boundary, const Color& color,
               const TextureFill* fill = nullptr);
  // Indexed triangles in local space; each point's coverage scales the colour's alpha
  // (soft edges drawn as strips). Not anti-aliased beyond that.
  void FillTriangles(const std::vector<glm::vec2>& local, const std::vector<float>& coverage,
                     const std::vector<uint32_t>& indices, const Color& color);

  // [SECTION] Text
  // The baked font for a face at a pixel size (the nearest baked size when that one is not
  // ready yet); null when no font could be baked at all.
  ImFont* Font(const std::string& face, int pixelSize) const;
  static float FontPixelSize(const ImFont* font);
  static GlyphQuad Glyph(const ImFont* font, uint32_t codepoint);
  // Rounds the next glyphs' placement to whole pixels from this local point on (crisp text).
  void SnapFrom(glm::vec2 local);
  void ClearSnap() { _snap = glm::vec2(0.f); }
  // A glyph quad in local space (corners counter-clockwise from the lower left).
  void GlyphQuadAt(const glm::vec2 corners[4], const GlyphQuad& glyph, const Color& color);

private:
  glm::vec2 ToDraw(glm::vec2 local) const;
  void MapUv(int firstVertex, const TextureFill& fill);

  ImDrawList* _list;
  FontAtlas* _fonts;
  glm::vec2 _screen;
  glm::vec2 _pixelsToDraw;
  glm::mat4 _localToCanvas{1.f};
  float _canvasScale = 1.f;
  glm::vec2 _origin{0.f}, _axisX{1.f, 0.f}, _axisY{0.f, -1.f};  // local to draw space
  glm::vec2 _snap{0.f};  // draw-space offset that puts the current line on whole pixels
};

}  // namespace mf
