#include "engine/ui/FontAtlas.hpp"

#include <imgui.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Log.hpp"
#include "engine/ui/FontLibrary.hpp"
#include "engine/ui/Utf8.hpp"

namespace mf {

namespace {
static_assert(sizeof(ImWchar) == sizeof(uint16_t), "the atlas keeps 16-bit glyph ranges");

constexpr uint32_t PlaneSize = 0x10000;

// ImGui copies the TTF of every font it does not own, once per size: the library keeps the
// files, so each font is added as owned (no copy) and then marked as not owned (never freed).
ImFont* AddShared(ImFontAtlas& atlas, const std::vector<uint8_t>& data, ImFontConfig cfg, const ImWchar* ranges) {
  cfg.FontDataOwnedByAtlas = true;
  ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<uint8_t*>(data.data()), static_cast<int>(data.size()),
                                            cfg.SizePixels, &cfg, ranges);
  atlas.ConfigData.back().FontDataOwnedByAtlas = false;
  return font;
}
constexpr int64_t DropAfterFrames = 600;  // ten seconds at 60 frames per second

// Small sizes get the common Latin set up front so most texts never cause a rebuild;
// big sizes bake only what they draw, which keeps the atlas small.
void BaseChars(int pixelSize, std::vector<uint32_t>& bits) {
  auto set = [&](uint32_t cp) { bits[cp >> 5] |= 1u << (cp & 31); };
  if (pixelSize <= 96)
    for (uint32_t c = 0x20; c < 0x7F; ++c) set(c);
  if (pixelSize <= 48)
    for (uint32_t c = 0xA0; c <= 0xFF; ++c) set(c);
  // Numbers at every size: a counter that ticks down must not rebuild the atlas.
  for (char32_t c : std::u32string_view(U"0123456789+-%/:., ")) set(c);
  // ImGui's stand-in for characters the face lacks. Not U+FFFD: every size's glyph index is
  // as long as its highest character, and U+FFFD would make each one 64 K entries (about
  // 400 KB a size). A text holding it (a broken byte sequence) still gets it baked.
  set('?');
}
}  // namespace

void FontAtlas::Mark(Entry& e, uint32_t cp, bool& added) {
  if (cp >= PlaneSize || cp < 0x20) return;  // outside ImGui's 16-bit characters, or control
  uint32_t& word = e.Chars[cp >> 5];
  uint32_t bit = 1u << (cp & 31);
  if (!(word & bit)) {
    word |= bit;
    added = true;
  }
}

FontAtlas::Entry& FontAtlas::EntryFor(const std::string& face, int pixelSize) {
  pixelSize = std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
  auto [it, fresh] = _entries.try_emplace(Key{face, pixelSize});
  if (fresh) {
    it->second.Chars.assign(PlaneSize / 32, 0u);
    BaseChars(pixelSize, it->second.Chars);
    _dirty = true;
  }
  it->second.LastFrame = _frame;
  return it->second;
}

void FontAtlas::Request(const std::string& face, int pixelSize, std::string_view text) {
  Entry& e = EntryFor(face, pixelSize);
  bool added = false;
  for (size_t i = 0; i < text.size();) Mark(e, utf8::Next(text, i), added);
  if (added) _dirty = true;
}

void FontAtlas::SetPanelFont(const std::string& face, int pixelSize) {
  Key key{face, std::clamp(pixelSize, MinPixelSize, MaxPixelSize)};
  if (key != _panelKey) {
    _panelKey = key;
    _dirty = true;
  }
}

void FontAtlas::AddFallbackGlyphs(const Key& key, const Entry& entry, const ImFontConfig& primary) {
  const std::string fallback = FontLibrary::FallbackFace;
  if (FontLibrary::ResolvedPath(key.first) == FontLibrary::ResolvedPath(fallback)) return;
  const std::vector<uint8_t>* data = FontLibrary::Data(fallback);
  if (!data) return;
  std::vector<uint16_t> missing;
  for (uint32_t cp = 1; cp < PlaneSize; ++cp) {
    if (!(entry.Chars[cp >> 5] & (1u << (cp & 31)))) continue;
    if (FontLibrary::HasGlyph(key.first, cp) || !FontLibrary::HasGlyph(fallback, cp)) continue;
    missing.push_back(static_cast<uint16_t>(cp));
    missing.push_back(static_cast<uint16_t>(cp));
  }
  if (missing.empty()) return;
  missing.push_back(0);
  _ranges.push_back(std::move(missing));
  // Merged into the font just added: ImGui keeps the glyphs it already has.
  ImFontConfig cfg = primary;
  cfg.MergeMode = true;
  AddShared(*_atlas, *data, cfg, reinterpret_cast<const ImWchar*>(_ranges.back().data()));
}

bool FontAtlas::Rebuild() {
  if (!_atlas) return false;
  Entry& panel = EntryFor(_panelKey.first, _panelKey.second);
  panel.Pinned = true;
  for (auto it = _entries.begin(); it != _entries.end();) {
    bool stale = !it->second.Pinned && _frame - it->second.LastFrame > DropAfterFrames;
    it = stale ? _entries.erase(it) : std::next(it);
  }

  _atlas->Clear();
  _baked.clear();
  _ranges.clear();
  _panel = nullptr;

  auto add = [&](const Key& key, const Entry& entry) {
    std::vector<uint16_t> ranges;
    for (uint32_t cp = 1; cp < PlaneSize; ++cp) {
      if (!(entry.Chars[cp >> 5] & (1u << (cp & 31)))) continue;
      uint32_t end = cp;
      while (end + 1 < PlaneSize && (entry.Chars[(end + 1) >> 5] & (1u << ((end + 1) & 31)))) ++end;
      ranges.push_back(static_cast<uint16_t>(cp));
      ranges.push_back(static_cast<uint16_t>(end));
      cp = end;
    }
    ranges.push_back(0);
    _ranges.push_back(std::move(ranges));
    const ImWchar* r = reinterpret_cast<const ImWchar*>(_ranges.back().data());

    ImFontConfig cfg;
    cfg.SizePixels = static_cast<float>(key.second);
    // Oversampling sharpens small text; large glyphs do not need it and would bloat the atlas.
    cfg.OversampleH = key.second <= 40 ? 2 : 1;
    cfg.OversampleV = 1;
    ImFont* font = nullptr;
    const std::vector<uint8_t>* data = _failed ? nullptr : FontLibrary::Data(key.first);
    if (data)
      font = AddShared(*_atlas, *data, cfg, r);
    else
      font = _atlas->AddFontDefault(&cfg);
    if (data) AddFallbackGlyphs(key, entry, cfg);
    _baked[key] = font;
    return font;
  };

  // The first font is ImGui's default, so the panel font goes first.
  _panel = add(_panelKey, _entries.at(_panelKey));
  for (const auto& [key, entry] : _entries)
    if (key != _panelKey) add(key, entry);

  _dirty = false;
  if (_atlas->Build()) return true;
  if (_failed) return false;
  // Fall back to the built-in font everywhere rather than drawing nothing.
  Log::Warning("ui: the font atlas could not be built ({} fonts); using the built-in font", _baked.size());
  _failed = true;
  _dirty = true;
  bool ok = Rebuild();
  return ok;
}

ImFont* FontAtlas::Find(const std::string& face, int pixelSize) const {
  pixelSize = std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
  auto exact = _baked.find(Key{face, pixelSize});
  if (exact != _baked.end()) return exact->second;
  ImFont* best = nullptr;
  int bestDistance = 1 << 30;
  for (const auto& [key, font] : _baked) {
    int d = std::abs(key.second - pixelSize) + (key.first == face ? 0 : 1 << 20);
    if (d < bestDistance) {
      bestDistance = d;
      best = font;
    }
  }
  return best;
}

}  // namespace mf
