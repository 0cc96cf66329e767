/*
 * Turns font outlines into glyph rectangles in a one-channel atlas texture, each on its first
 * request. Loading keeps the font file in memory and derives the metrics; a glyph lookup answers
 * from a cache or else rasterises, reserves a spot in the atlas, copies the pixels and marks the
 * texture changed. A queue can run the same lookup ahead of use, with one mark at its end. The
 * default font is process-wide state, and the built-in block font shares the cache and atlas code.
 */
#include "engine/render/Font.hpp"

#include <stb_easy_font.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/render/RenderLog.hpp"
#include "engine/render/Texture.hpp"

namespace mf {

namespace {
constexpr int AtlasSize = 1024;
constexpr int Gap = 2;  // empty pixels between glyphs against bleeding under mipmaps
std::string g_defaultPath;
std::shared_ptr<Font> g_default;
}  // namespace

// Info keeps a pointer into Data's bytes, so Data must not be resized after stbtt_InitFont and
// must live as long as Info. Moving the owning unique_ptr leaves both where they are on the heap.
struct Font::Face {
  std::vector<unsigned char> Data;
  stbtt_fontinfo Info{};
};

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int bakePixelSize) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    RenderWarning("cannot open font " + path);
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  // Sized up front: growing while reading would keep up to twice the file.
  face->Data.resize(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(face->Data.data()), static_cast<std::streamsize>(face->Data.size())))
    face->Data.clear();
  // An empty file or a short read ends as offset -1 and so takes the same warning as a file that
  // is no font; index 0 picks the first face of a collection.
  int offset = face->Data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->Data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->Info, face->Data.data(), offset)) {
    RenderWarning("font " + path + " is not a TrueType font");
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->_path = path;
  font->_bakeSize = std::clamp(bakePixelSize, 8, 256);
  font->_scale = stbtt_ScaleForPixelHeight(&face->Info, static_cast<float>(font->_bakeSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->Info, &ascent, &descent, &gap);
  font->_ascent = static_cast<float>(ascent) * font->_scale;
  font->_descent = static_cast<float>(descent) * font->_scale;
  font->_lineGap = static_cast<float>(gap) * font->_scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  font->_capHeight = stbtt_GetCodepointBox(&face->Info, 'H', &x0, &y0, &x1, &y1)
                         ? static_cast<float>(y1) * font->_scale
                         : font->_ascent * 0.7f;
  font->_spread = std::max(2.f, static_cast<float>(font->_bakeSize) / 12.f);
  font->_face = std::move(face);
  font->_atlas = std::make_shared<Texture>(AtlasSize, AtlasSize, TextureFormat::R8);
  return font;
}

// Dropping the cached font makes the next Default() search again. A raw pointer from LoadedDefault
// is valid after this only if someone still holds the shared_ptr.
void Font::SetDefaultPath(const std::string& path) {
  g_defaultPath = path;
  g_default.reset();
}

Font* Font::LoadedDefault() { return g_default.get(); }

void Font::QueuePrebake(std::u32string_view codepoints) {
  for (char32_t cp : codepoints)
    if (!_glyphs.count(cp) && _prebake.find(cp) == std::u32string::npos) _prebake.push_back(cp);
}

bool Font::PrebakeStep(int count) {
  // Baked quietly: the on-demand path below marks the atlas changed for each new glyph,
  // which here would upload it once per frame of the queue.
  size_t done = 0;
  // Codepoints baked meanwhile through normal use are skipped without using up `count`; `done`
  // covers both kinds, so both leave the queue.
  for (; done < _prebake.size() && count > 0; ++done) {
    char32_t cp = _prebake[done];
    if (_glyphs.count(cp)) continue;
    _quiet = true;
    GetGlyph(cp);
    _quiet = false;
    --count;
  }
  _prebake.erase(0, done);
  if (_prebake.empty() && _prebakeChanged) {
    _prebakeChanged = false;
    _atlas->MarkChanged();
  }
  return !_prebake.empty();
}

std::shared_ptr<Font> Font::Default() {
  if (g_default) return g_default;
  std::vector<std::string> candidates;
  if (!g_defaultPath.empty()) candidates.push_back(g_defaultPath);
  for (const char* p : {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                        "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    candidates.emplace_back(p);
  for (auto& path : candidates) {
    // Checked first because Load warns about a file it cannot open, and a missing candidate is
    // normal here.
    std::ifstream probe(path, std::ios::binary);
    if (!probe) continue;
    if ((g_default = Load(path))) {
      // Numbers first (coins, locks, road nodes), then the rest of printable ASCII.
      g_default->QueuePrebake(U"0123456789+-x.,:/%");
      std::u32string ascii;
      // 0x21 to 0x7E is 94 characters; the 18 queued above are skipped by QueuePrebake, which
      // leaves 76.
      for (char32_t c = 0x21; c < 0x7F; ++c) ascii.push_back(c);
      g_default->QueuePrebake(ascii);
      return g_default;
    }
  }
  RenderWarning("no font found (tried " + candidates.front() + " and " + std::to_string(candidates.size() - 1) +
                " more); world text uses the built-in block font");
  g_default = BuiltIn();
  return g_default;
}

std::shared_ptr<Font> Font::BuiltIn() {
  static std::shared_ptr<Font> builtIn = [] {
    std::shared_ptr<Font> font(new Font());
    font->_path = "<built-in>";
    font->_bakeSize = 72;  // 12 units of 6 pixels
    font->_ascent = 42.f;  // 7 units of 6 pixels: capitals and digits
    font->_capHeight = 42.f;
    font->_descent = -24.f;
    font->_lineGap = 6.f;
    font->_sdf = false;
    font->_spread = 1.f;
    font->_atlas = std::make_shared<Texture>(512, 512, TextureFormat::R8);
    return font;
  }();
  return builtIn;
}

// Fills the atlas in rows (shelves) from the top, each as tall as its tallest glyph. With a first
// glyph 100 wide, x and y are 2 and the next glyph starts at x = 104. False means no room, and x
// and y are then left untouched.
bool Font::Place(int w, int h, int& x, int& y) {
  int size = _atlas->Width();
  if (w + Gap > size) return false;
  if (_shelfX + w + Gap > size) {
    _shelfY += _shelfHeight + Gap;
    _shelfX = 0;
    _shelfHeight = 0;
  }
  if (_shelfY + h + Gap > _atlas->Height()) return false;
  x = _shelfX + Gap;
  y = _shelfY + Gap;
  _shelfX += w + Gap;
  _shelfHeight = std::max(_shelfHeight, h);
  return true;
}

void Font::BakeBlockGlyph(uint32_t codepoint, Glyph& glyph) {
  if (codepoint < 32 || codepoint > 126) codepoint = '?';
  constexpr float Unit = 6.f;
  char text[2] = {static_cast<char>(codepoint), 0};
  glyph.Advance = static_cast<float>(stb_easy_font_width(text)) * Unit;
  static char buffer[16 * 1024];
  int quads = stb_easy_font_print(0.f, 0.f, text, nullptr, buffer, sizeof(buffer));
  if (quads <= 0) return;
  // Units are y down from the top of the cell; the baseline sits 7 units down.
  constexpr int W = 8 * 6, H = 12 * 6;
  int ax = 0, ay = 0;
  if (!Place(W, H, ax, ay)) return;
  for (int q = 0; q < quads; ++q) {
    // A quad is 4 vertices of 16 bytes, hence 64 bytes or 16 floats; float 8 begins vertex 2, the
    // corner opposite vertex 0.
    float* v = reinterpret_cast<float*>(buffer + q * 64);
    float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];  // corners 0 and 2
    for (int py = static_cast<int>(y0 * Unit); py < static_cast<int>(y1 * Unit); ++py)
      for (int px = static_cast<int>(x0 * Unit); px < static_cast<int>(x1 * Unit); ++px)
        if (px >= 0 && py >= 0 && px < W && py < H) _atlas->SetPixel(ax + px, ay + py, 0xFF000000u);
  }
  float size = static_cast<float>(_atlas->Width());
  // The 72-pixel cell has its baseline 42 below the top, so the box runs from -30 to 42 with y up.
  glyph.BoxMin = {0.f, -(static_cast<float>(H) - 7.f * Unit)};
  glyph.BoxMax = {static_cast<float>(W), 7.f * Unit};
  glyph.UvMin = {static_cast<float>(ax) / size, static_cast<float>(ay) / size};
  glyph.UvMax = {static_cast<float>(ax + W) / size, static_cast<float>(ay + H) / size};
  glyph.Visible = true;
}

const Glyph& Font::GetGlyph(uint32_t codepoint) {
  auto it = _glyphs.find(codepoint);
  if (it != _glyphs.end()) return it->second;
  Glyph glyph;
  if (!_face) {
    BakeBlockGlyph(codepoint, glyph);
  } else {
    const stbtt_fontinfo* info = &_face->Info;
    // '?' itself is exempt, or a face without one would recurse without end; it then gets glyph 0
    // of the face.
    if (codepoint != '?' && stbtt_FindGlyphIndex(info, static_cast<int>(codepoint)) == 0)
    {
      Glyph question = GetGlyph('?');  // the face lacks it: show a question mark
      return _glyphs[codepoint] = question;
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info, static_cast<int>(codepoint), &advance, &bearing);
    glyph.Advance = static_cast<float>(advance) * _scale;
    int padding = static_cast<int>(std::ceil(_spread));
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is stored as 128 and a pixel of distance changes it by 128 / spread, 16 at a
    // spread of 8. Eight pixels outside reach 0, which is why the padding is the spread rounded
    // up. Null comes back for a glyph without a shape, such as a space.
    unsigned char* sdf = stbtt_GetCodepointSDF(info, _scale, static_cast<int>(codepoint), padding, 128,
                                               128.f / _spread, &w, &h, &xoff, &yoff);
    if (sdf) {
      int ax = 0, ay = 0;
      if (Place(w, h, ax, ay)) {
        auto& px = _atlas->Pixels();
        for (int row = 0; row < h; ++row)
          std::memcpy(&px[static_cast<size_t>(ay + row) * static_cast<size_t>(_atlas->Width()) + static_cast<size_t>(ax)],
                      sdf + row * w, static_cast<size_t>(w));
        float size = static_cast<float>(_atlas->Width());
        // stb counts yoff downwards from the baseline: yoff = -70 with h = 80 gives a box from -10
        // to 70.
        glyph.BoxMin = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
        glyph.BoxMax = {static_cast<float>(xoff + w), -static_cast<float>(yoff)};
        glyph.UvMin = {static_cast<float>(ax) / size, static_cast<float>(ay) / size};
        glyph.UvMax = {static_cast<float>(ax + w) / size, static_cast<float>(ay + h) / size};
        glyph.Visible = true;
      } else if (!_fullReported) {
        _fullReported = true;
        RenderWarning("font atlas of " + _path + " is full; further glyphs are not drawn");
      }
      stbtt_FreeSDF(sdf, nullptr);
    }
  }
  if (glyph.Visible) {
    if (_quiet)
      _prebakeChanged = true;
    else
      _atlas->MarkChanged();
  }
  // Stored even when nothing was drawn, so a glyph that found no room is not rasterised again on
  // each request.
  return _glyphs[codepoint] = glyph;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  if (!_face) return 0.f;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&_face->Info, static_cast<int>(left), static_cast<int>(right))) *
         _scale;
}

}  // namespace mf
