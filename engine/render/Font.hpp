#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mf {

class Texture;

// One glyph baked into its font's atlas. Box and advance are in atlas pixels relative to the
// pen on the baseline, y up.
struct Glyph {
  float Advance = 0.f;
  glm::vec2 BoxMin{0.f};
  glm::vec2 BoxMax{0.f};
  glm::vec2 UvMin{0.f};
  glm::vec2 UvMax{0.f};
  bool Visible = false;  // false for spaces and glyphs the font lacks
};

// A TTF face baked on demand into one signed-distance atlas (glyphs are added the first time
// they are asked for), so world text stays crisp from small labels to big numbers.
class Font {
public:
  ~Font();

  // Null, with one warning line naming the file, when it cannot be read or parsed.
  static std::shared_ptr<Font> Load(const std::string& path, int bakePixelSize = 96);
  // The first font that loads of: the path set with SetDefaultPath, then the rounded and
  // plain faces Debian ships. None: one warning line and the built-in block font.
  static std::shared_ptr<Font> Default();
  static void SetDefaultPath(const std::string& path);
  // Blocky font drawn from line segments; needs no file. Plain coverage, not distances.
  static std::shared_ptr<Font> BuiltIn();

  const Glyph& GetGlyph(uint32_t codepoint);
  // Glyphs to bake ahead of their first use, a few per frame (PrebakeStep), so that a new
  // number on a coin never stalls a frame. The atlas is uploaded once the list is done.
  void QueuePrebake(std::u32string_view codepoints);
  // Bakes up to `count` queued glyphs; true while some are left.
  bool PrebakeStep(int count);
  bool PrebakePending() const { return !_prebake.empty(); }
  // The default font when it is loaded already, else null (never loads it).
  static Font* LoadedDefault();
  float Kerning(uint32_t left, uint32_t right) const;
  float Ascent() const { return _ascent; }    // pixels above the baseline
  float Descent() const { return _descent; }  // pixels below, negative
  float LineHeight() const { return _ascent - _descent + _lineGap; }
  float CapHeight() const { return _capHeight; }  // pixels from the baseline to the top of 'H'
  int BakePixelSize() const { return _bakeSize; }
  // Distance units per atlas pixel: 0.5 at the outline, +Spread pixels reach 1.
  float Spread() const { return _spread; }
  bool IsDistanceField() const { return _sdf; }
  const std::string& Path() const { return _path; }
  const std::shared_ptr<Texture>& Atlas() const { return _atlas; }

private:
  struct Face;
  Font();
  bool Place(int w, int h, int& x, int& y);
  void BakeBlockGlyph(uint32_t codepoint, Glyph& glyph);

  std::string _path;
  std::unique_ptr<Face> _face;
  std::shared_ptr<Texture> _atlas;
  std::unordered_map<uint32_t, Glyph> _glyphs;
  std::u32string _prebake;  // queued codepoints, baked from the front
  bool _prebakeChanged = false;  // pixels baked ahead and not uploaded yet
  bool _quiet = false;           // baking ahead: leave the upload for the end of the list
  int _bakeSize = 96;
  float _scale = 1.f;
  float _ascent = 0.f, _descent = 0.f, _lineGap = 0.f, _capHeight = 0.f;
  float _spread = 8.f;
  bool _sdf = true;
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
  bool _fullReported = false;
};

}  // namespace mf
