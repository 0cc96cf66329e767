#include "engine/ui/FontLibrary.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/platform/Log.hpp"

namespace mf {

namespace {
struct Face {
  std::vector<std::string> Paths;
  bool Loaded = false;
  std::shared_ptr<const std::vector<uint8_t>> Bytes;  // shared by faces on the same file
  std::string Path;  // the file that was read
  stbtt_fontinfo Info{};
};

struct Library {
  std::map<std::string, Face> Faces;
  std::set<std::string> Warned;
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> Files;  // by path, read once
};

Library Builtins() {
  Library l;
  const std::string dir = "/usr/share/fonts/truetype/";
  l.Faces["Display"].Paths = {dir + "comfortaa/Comfortaa-Bold.ttf", dir + "comfortaa/Comfortaa-Regular.ttf"};
  l.Faces["Body"].Paths = {dir + "dejavu/DejaVuSans.ttf"};
  // One family across the game: bold texts are the display face too, DejaVu only where it
  // is missing.
  l.Faces["Bold"].Paths = {dir + "comfortaa/Comfortaa-Bold.ttf", dir + "dejavu/DejaVuSans-Bold.ttf"};
  return l;
}

Library& Lib() {
  static Library lib = Builtins();
  return lib;
}

// The font file at path, read once for every face that uses it; null when it is no font.
std::shared_ptr<const std::vector<uint8_t>> ReadFile(const std::string& path) {
  auto cached = Lib().Files.find(path);
  if (cached != Lib().Files.end()) return cached->second;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  // Sized up front: growing while reading would keep up to twice the file.
  auto out = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(out->size()))) return nullptr;
  // Checked here so that a broken file is a warning, not a failure inside the atlas.
  if (out->size() < 12) return nullptr;
  int offset = stbtt_GetFontOffsetForIndex(out->data(), 0);
  stbtt_fontinfo info;
  if (offset < 0 || stbtt_InitFont(&info, out->data(), offset) == 0) return nullptr;
  Lib().Files[path] = out;
  return out;
}

void WarnOnce(const std::string& face, const std::string& text) {
  if (Lib().Warned.insert(face).second) Log::Warning("{}", text);
}

// Loads the face's own files; false when none could be read.
Face* LoadOwn(const std::string& name) {
  auto it = Lib().Faces.find(name);
  if (it == Lib().Faces.end()) return nullptr;
  Face& f = it->second;
  if (!f.Loaded) {
    f.Loaded = true;
    for (const auto& p : f.Paths)
      if ((f.Bytes = ReadFile(p))) {
        f.Path = p;
        stbtt_InitFont(&f.Info, f.Bytes->data(), stbtt_GetFontOffsetForIndex(f.Bytes->data(), 0));
        break;
      }
  }
  return f.Path.empty() ? nullptr : &f;
}

std::string Tried(const std::string& name) {
  auto it = Lib().Faces.find(name);
  if (it == Lib().Faces.end() || it->second.Paths.empty()) return "no files registered";
  return fmt::format("tried {}", fmt::join(it->second.Paths, ", "));
}

const Face* Resolve(const std::string& name) {
  if (const Face* f = LoadOwn(name)) return f;
  if (name != FontLibrary::FallbackFace) {
    bool known = Lib().Faces.count(name) > 0;
    if (const Face* f = LoadOwn(FontLibrary::FallbackFace)) {
      WarnOnce(name, fmt::format("ui: font '{}' {} ({}); using '{}' ({})", name,
                                 known ? "not found" : "is not a registered face", Tried(name),
                                 FontLibrary::FallbackFace, f->Path));
      return f;
    }
  }
  WarnOnce(name, fmt::format("ui: font '{}' not found ({}) and no fallback face could be read; "
                             "using the built-in bitmap font",
                             name, Tried(name)));
  return nullptr;
}
}  // namespace

void FontLibrary::Register(const std::string& face, std::vector<std::string> paths) {
  Face f;
  f.Paths = std::move(paths);
  Lib().Faces[face] = std::move(f);
  Lib().Warned.erase(face);
}

const std::vector<uint8_t>* FontLibrary::Data(const std::string& face) {
  const Face* f = Resolve(face);
  return f ? f->Bytes.get() : nullptr;
}

bool FontLibrary::HasGlyph(const std::string& face, uint32_t codepoint) {
  const Face* f = Resolve(face);
  return f && stbtt_FindGlyphIndex(&f->Info, static_cast<int>(codepoint)) != 0;
}

std::string FontLibrary::ResolvedPath(const std::string& face) {
  const Face* f = Resolve(face);
  return f ? f->Path : std::string();
}

void FontLibrary::Reset() { Lib() = Builtins(); }

}  // namespace mf
