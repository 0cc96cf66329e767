#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ImFont;
struct ImFontAtlas;
struct ImFontConfig;

namespace mf {

// Keeps the ImGui font atlas holding every (face, pixel size) the UI draws, with the
// characters it draws. Glyphs are baked at their size, never scaled from another one, so
// the renderer collects requests before each frame and rebuilds the atlas between frames
// (it is locked inside one) whenever a new size or character shows up.
class FontAtlas {
public:
  static constexpr int MinPixelSize = 6;
  static constexpr int MaxPixelSize = 320;

  explicit FontAtlas(ImFontAtlas* atlas) : _atlas(atlas) {}

  // Starts a frame's collection; sizes unused for a long time are dropped at the next
  // rebuild so the atlas does not grow for ever.
  void BeginFrame() { ++_frame; }
  void Request(const std::string& face, int pixelSize, std::string_view text);
  // The face and size ImGui windows (the cheats panel) use; baked first, never dropped.
  void SetPanelFont(const std::string& face, int pixelSize);
  bool NeedsRebuild() const { return _dirty; }
  // Rebuilds the atlas's fonts and pixels; false (after one log line) when ImGui could not
  // pack them, in which case only the built-in font is left.
  bool Rebuild();

  // Exact size if baked, else the nearest baked size of the face, else any font.
  ImFont* Find(const std::string& face, int pixelSize) const;
  ImFont* PanelFont() const { return _panel; }
  size_t BakedCount() const { return _baked.size(); }

private:
  struct Entry {
    std::vector<uint32_t> Chars;  // bit set over the basic multilingual plane
    int64_t LastFrame = 0;
    bool Pinned = false;
  };
  using Key = std::pair<std::string, int>;
  Entry& EntryFor(const std::string& face, int pixelSize);
  static void Mark(Entry& e, uint32_t cp, bool& added);
  // Characters the face lacks, merged in from the fallback face at the same size.
  void AddFallbackGlyphs(const Key& key, const Entry& entry, const ImFontConfig& primary);

  ImFontAtlas* _atlas;
  std::map<Key, Entry> _entries;
  std::map<Key, ImFont*> _baked;
  std::vector<std::vector<uint16_t>> _ranges;  // kept alive until the atlas is built
  ImFont* _panel = nullptr;
  Key _panelKey{"Body", 16};
  int64_t _frame = 0;
  bool _dirty = true;
  bool _failed = false;
};

}  // namespace mf
