/*
 * Turns shapes, textured fills and glyphs given in an element's local units into vertices of an
 * ImGui draw list. SetElement comes before an element's shapes: it works out the affine map that
 * ToDraw applies to each point. Fills are first written with the font texture's white pixel as uv,
 * which gives plain colour; with a texture, MapUv then rewrites the uvs of the vertices just
 * added. SnapFrom shifts everything drawn after it until the next SetElement or SnapFrom.
 */
#include "engine/ui/UIPainter.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/FontAtlas.hpp"
#include "engine/ui/Texture2D.hpp"

namespace mf {

namespace {
ImU32 ToU32(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec2 ToIm(glm::vec2 v) { return ImVec2(v.x, v.y); }
// ImGui's OpenGL backend takes the GL texture name as its texture id.
ImTextureID TextureId(uint32_t glName) {
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(glName));  // NOLINT(performance-no-int-to-ptr)
}
}  // namespace

UIPainter::UIPainter(ImDrawList* list, FontAtlas* fonts, glm::vec2 screenPixels, glm::vec2 pixelsToDraw)
    : _list(list), _fonts(fonts), _screen(screenPixels), _pixelsToDraw(pixelsToDraw) {}

void UIPainter::SetElement(const glm::mat4& localToCanvas, const Canvas& canvas) {
  _localToCanvas = localToCanvas;
  _canvasScale = canvas.ScaleFactor();
  // Otherwise the last element's text snapping would shift this one.
  _snap = glm::vec2(0.f);
  // Local to draw space as one 2D affine map: canvas units to pixels, y flipped.
  const glm::mat4& m = localToCanvas;
  float kx = _canvasScale * _pixelsToDraw.x, ky = _canvasScale * _pixelsToDraw.y;
  _axisX = {m[0][0] * kx, -m[0][1] * ky};
  _axisY = {m[1][0] * kx, -m[1][1] * ky};
  // The canvas origin is at the bottom left, draw space starts at the top: on a 1080 pixel high
  // screen with scale 2, a translation of y = 100 lands at pixel 1080 - 200 = 880, before the
  // change to draw units.
  _origin = {m[3][0] * kx, (_screen.y - m[3][1] * _canvasScale) * _pixelsToDraw.y};
}

glm::vec2 UIPainter::ToDraw(glm::vec2 local) const { return _origin + _axisX * local.x + _axisY * local.y + _snap; }

glm::vec2 UIPainter::PixelsPerUnit() const {
  glm::vec2 x = glm::vec2(_localToCanvas[0]), y = glm::vec2(_localToCanvas[1]);
  // Axis lengths rather than diagonal entries, so a rotated element reports the same density as an
  // upright one.
  return glm::vec2(glm::length(x), glm::length(y)) * _canvasScale;
}

void UIPainter::MapUv(int firstVertex, const TextureFill& fill) {
  glm::vec2 o = ToDraw({0.f, 0.f});
  // Differences of mapped points cancel the origin and the snap, leaving just the two axes.
  glm::vec2 ax = ToDraw({1.f, 0.f}) - o, ay = ToDraw({0.f, 1.f}) - o;
  float det = ax.x * ay.y - ay.x * ax.y;
  // An element squashed to a line has no inverse map, and an empty fill rectangle cannot be
  // divided by; the uvs then stay as they are.
  if (std::abs(det) < 1e-12f || fill.Rect.Size.x <= 0.f || fill.Rect.Size.y <= 0.f) return;
  for (int i = firstVertex; i < _list->VtxBuffer.Size; ++i) {
    ImDrawVert& v = _list->VtxBuffer[i];
    glm::vec2 d = glm::vec2(v.pos.x, v.pos.y) - o;
    // Inverts the map by Cramer's rule to get back the local point of a vertex.
    glm::vec2 local((d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det);
    // The clamp matters for the anti-aliasing fringe, whose vertices lie just outside the shape
    // and would sample beyond the region. With Min 10 and Size 40, local x = 20 gives 0.25, and a
    // region from 0.5 to 1 then gives u = 0.625.
    glm::vec2 f = glm::clamp((local - fill.Rect.Min) / fill.Rect.Size, glm::vec2(0.f), glm::vec2(1.f));
    // Local y grows upwards; texture rows go down from the top.
    v.uv = ImVec2(fill.Uv.x + (fill.Uv.z - fill.Uv.x) * f.x, fill.Uv.w + (fill.Uv.y - fill.Uv.w) * f.y);
  }
}

void UIPainter::FillConvex(const std::vector<glm::vec2>& local, const Color& color, const TextureFill* fill) {
  if (local.size() < 3 || color.a <= 0.f) return;
  static std::vector<ImVec2> points;  // scratch kept between calls
  points.clear();
  float area = 0.f;
  for (auto& p : local) points.push_back(ToIm(ToDraw(p)));
  for (size_t i = 0; i < points.size(); ++i) {
    const ImVec2 &a = points[i], &b = points[(i + 1) % points.size()];
    // Sums to twice the signed area. With y pointing down, a positive sum means clockwise on
    // screen.
    area += a.x * b.y - b.x * a.y;
  }
  if (std::abs(area) < 1e-6f) return;
  // ImGui's anti-aliased fill wants the points clockwise on screen.
  if (area < 0.f) std::reverse(points.begin(), points.end());
  uint32_t tex = fill && fill->Texture ? fill->Texture->GlName() : 0;
  if (tex) _list->PushTextureID(TextureId(tex));
  // Marks where the new vertices begin, since ImGui adds fringe vertices and the count is not
  // simply the number of points.
  int first = _list->VtxBuffer.Size;
  _list->AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), ToU32(color));
  if (tex) {
    MapUv(first, *fill);
    _list->PopTextureID();
  }
}

void UIPainter::FillFan(glm::vec2 center, const std::vector<glm::vec2>& boundary, const Color& color,
                        const TextureFill* fill) {
  if (boundary.size() < 2 || color.a <= 0.f) return;
  uint32_t tex = fill && fill->Texture ? fill->Texture->GlName() : 0;
  if (tex) _list->PushTextureID(TextureId(tex));
  int n = static_cast<int>(boundary.size());
  int first = _list->VtxBuffer.Size;
  // The fan is not closed by itself: n boundary points give n - 1 triangles, so a full ring must
  // repeat its first point. Four corners plus the repeat make n = 5, hence 12 indices and 6
  // vertices.
  _list->PrimReserve(3 * (n - 1), n + 1);
  // Read after PrimReserve, which may start a new vertex offset and set this index back to 0.
  ImDrawIdx base = static_cast<ImDrawIdx>(_list->_VtxCurrentIdx);
  ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  ImU32 col = ToU32(color);
  _list->PrimWriteVtx(ToIm(ToDraw(center)), white, col);
  for (auto& p : boundary) _list->PrimWriteVtx(ToIm(ToDraw(p)), white, col);
  for (int i = 1; i < n; ++i) {
    _list->PrimWriteIdx(base);
    _list->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    _list->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
  if (tex) {
    MapUv(first, *fill);
    _list->PopTextureID();
  }
}

void UIPainter::FillTriangles(const std::vector<glm::vec2>& local, const std::vector<float>& coverage,
                              const std::vector<uint32_t>& indices, const Color& color) {
  // One reservation must fit ImGui's 16-bit indices (it starts a new offset between them).
  if (local.empty() || indices.empty() || color.a <= 0.f || local.size() >= (1u << 16)) return;
  ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  _list->PrimReserve(static_cast<int>(indices.size()), static_cast<int>(local.size()));
  ImDrawIdx base = static_cast<ImDrawIdx>(_list->_VtxCurrentIdx);
  for (size_t v = 0; v < local.size(); ++v) {
    Color c = color;
    // Vertices beyond the end of `coverage` count as fully covered.
    c.a *= v < coverage.size() ? std::clamp(coverage[v], 0.f, 1.f) : 1.f;
    _list->PrimWriteVtx(ToIm(ToDraw(local[v])), white, ToU32(c));
  }
  // An index out of range becomes vertex 0 instead of being dropped, because each reserved index
  // has to be written.
  for (uint32_t i : indices)
    _list->PrimWriteIdx(static_cast<ImDrawIdx>(base + (i < local.size() ? i : 0)));
}

// [SECTION] Text

ImFont* UIPainter::Font(const std::string& face, int pixelSize) const {
  return _fonts ? _fonts->Find(face, pixelSize) : nullptr;
}

// Falls back to 1, never 0, so the result can be used as a divisor.
float UIPainter::FontPixelSize(const ImFont* font) { return font && font->FontSize > 0.f ? font->FontSize : 1.f; }

GlyphQuad UIPainter::Glyph(const ImFont* font, uint32_t codepoint) {
  GlyphQuad q;
  if (!font) return q;
  // Code points above 0xFFFF do not fit a 16-bit ImWchar, so 0x1F600 is shown as a question mark.
  ImWchar c = codepoint <= 0xFFFF ? static_cast<ImWchar>(codepoint) : static_cast<ImWchar>('?');
  const ImFontGlyph* g = font->FindGlyph(c);
  if (!g) return q;
  q.Min = {g->X0, g->Y0};
  q.Max = {g->X1, g->Y1};
  q.UvMin = {g->U0, g->V0};
  q.UvMax = {g->U1, g->V1};
  q.Advance = g->AdvanceX;
  q.Visible = g->Visible != 0;
  return q;
}

void UIPainter::SnapFrom(glm::vec2 local) {
  // Cleared first so that ToDraw gives the unsnapped position. A point at (10.3, 20.6) then yields
  // a snap of (-0.3, 0.4), and later points move by the same amount, which keeps their spacing.
  _snap = glm::vec2(0.f);
  glm::vec2 d = ToDraw(local);
  _snap = glm::round(d) - d;
}

void UIPainter::GlyphQuadAt(const glm::vec2 corners[4], const GlyphQuad& g, const Color& color) {
  _list->PrimReserve(6, 4);
  // Corners run bottom left, bottom right, top right, top left; the larger v belongs to the
  // glyph's bottom. No texture is pushed, so the list's current one must be the font atlas.
  _list->PrimQuadUV(ToIm(ToDraw(corners[0])), ToIm(ToDraw(corners[1])), ToIm(ToDraw(corners[2])),
                    ToIm(ToDraw(corners[3])), ImVec2(g.UvMin.x, g.UvMax.y), ImVec2(g.UvMax.x, g.UvMax.y),
                    ImVec2(g.UvMax.x, g.UvMin.y), ImVec2(g.UvMin.x, g.UvMin.y), ToU32(color));
}

}  // namespace mf
