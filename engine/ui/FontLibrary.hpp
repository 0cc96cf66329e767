#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mf {

// Named font faces and the TTF files behind them. Built in: "Display" (Comfortaa, the
// rounded display face), "Body" (DejaVu Sans) and "Bold" (DejaVu Sans Bold). A settings
// file can point a face elsewhere with Register. A face whose files are all missing logs
// one line and falls back to "Body"; when even that is missing, the atlas uses the
// small built-in bitmap font, so text stays visible. Characters a face lacks are
// drawn from "Body" when it has them.
class FontLibrary {
public:
  // Candidate files in order of preference; the first readable one wins. Replaces any
  // earlier registration of the face (and forgets what was loaded for it).
  static void Register(const std::string& face, std::vector<std::string> paths);
  // The TTF bytes for a face after fallbacks; null when no file could be read.
  static const std::vector<uint8_t>* Data(const std::string& face);
  // Whether the face (after fallbacks) draws this character itself.
  static bool HasGlyph(const std::string& face, uint32_t codepoint);
  // The file that serves the face ("" for the built-in font).
  static std::string ResolvedPath(const std::string& face);
  // Back to the built-in faces (tests).
  static void Reset();

  static constexpr const char* FallbackFace = "Body";
};

}  // namespace mf
