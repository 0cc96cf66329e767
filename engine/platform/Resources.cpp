/*
 * Turns resource paths into parsed JSON below one content root. Load runs the chain: FilePath
 * refuses unsafe names, Exists checks where the file really lies, ReadText reads it under a size
 * cap, and Parse hands the text to the JSON library with a ParseGuard as its callback. LoadFile
 * joins the chain at ReadText, so it skips the root checks. The state shared between calls is the
 * process-wide root, found on first use unless SetRoot came earlier.
 */
#include "engine/platform/Resources.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include "engine/platform/ContentError.hpp"
#include "engine/platform/JsonReader.hpp"

namespace fs = std::filesystem;

namespace mf {

namespace {

// Empty until a root is set or first asked for. Root() hands out a reference into this slot, so a
// later SetRoot changes what holders of that reference see.
std::optional<fs::path>& RootSlot() {
  static std::optional<fs::path> root;
  return root;
}

// The error_code overload makes a missing or unreadable path read as false instead of throwing.
bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Strips nlohmann's "[json.exception.parse_error.101] " prefix; the rest reads well.
std::string PlainMessage(const char* what) {
  std::string s = what;
  if (!s.empty() && s.front() == '[') {
    auto end = s.find("] ");
    if (end != std::string::npos) s.erase(0, end + 2);
  }
  return s;
}

// Tracks where the parser is, so that depth and duplicate-key errors name a pointer.
class ParseGuard {
public:
  explicit ParseGuard(const std::string& file) : _file(file) {}

  // Called by the parser for each event. Returning true keeps every value, so the guard never
  // filters; it stops a parse only by throwing.
  bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        // Count the container as an element of its parent before pushing its own frame, or the
        // index would go to the wrong array.
        BeginElement();
        _frames.push_back(Frame{event == E::array_start, 0, {}, {}});
        // Checked after the push, so 64 nested containers pass and the 65th throws.
        if (static_cast<int>(_frames.size()) > Resources::MaxDepth)
          throw ContentError(_file, PointerHere(),
                             fmt::format("at most {} nested arrays and objects", Resources::MaxDepth));
        break;
      case E::object_end:
      case E::array_end: _frames.pop_back(); break;
      case E::key: {
        auto& frame = _frames.back();
        frame.Key = parsed.get<std::string>();
        // Each object frame has its own key set, so a name may recur in different objects but not
        // within one.
        if (!frame.Keys.insert(frame.Key).second)
          throw ContentError(_file, PointerHere() + "/" + JsonReader::EscapePointerToken(frame.Key),
                             fmt::format("a field named once (\"{}\" appears twice)", frame.Key));
        break;
      }
      case E::value: BeginElement(); break;
    }
    return true;
  }

private:
  struct Frame {
    bool Array = false;
    size_t Count = 0;  // elements begun so far (arrays)
    std::string Key;   // field being read (objects)
    std::set<std::string> Keys;
  };

  // Only arrays count their elements; for an object the current Key already tells the position.
  void BeginElement() {
    if (!_frames.empty() && _frames.back().Array) ++_frames.back().Count;
  }

  // Pointer of the innermost container (the one that has just been entered).
  std::string PointerHere() const {
    std::string p;
    // The innermost frame is left out because its own key or index says nothing about where it
    // sits. In {"a":[1,{"b":[ the array just entered gives "/a/1/b": the outer array has begun two
    // elements, and Count - 1 is index 1.
    for (size_t i = 0; i + 1 < _frames.size(); ++i) {
      const Frame& f = _frames[i];
      p += "/" + (f.Array ? std::to_string(f.Count - 1) : JsonReader::EscapePointerToken(f.Key));
    }
    return p;
  }

  // Held by reference, so the name must outlive the guard; Parse keeps both alive for the whole
  // parse.
  const std::string& _file;
  std::vector<Frame> _frames;
};

}  // namespace

void Resources::SetRoot(fs::path root) { RootSlot() = std::move(root); }

const fs::path& Resources::Root() {
  auto& slot = RootSlot();
  if (!slot) slot = FindDefaultRoot();
  return *slot;
}

fs::path Resources::FindDefaultRoot() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, an empty path drops the installed candidate and the search goes on
  // with the rest.
  return FindDefaultRoot(ec ? fs::path() : exe);
}

fs::path Resources::FindDefaultRoot(const fs::path& executable) {
  std::vector<fs::path> candidates;
#ifdef MINTFALL_DATA_FROM_BIN
  // Installed: <prefix>/bin/mintfall reads <prefix>/share/mintfall, wherever the prefix went.
  if (!executable.empty()) candidates.push_back((executable.parent_path() / MINTFALL_DATA_FROM_BIN).lexically_normal());
#endif
#ifdef MINTFALL_SOURCE_DIR
  // Not installed: the source tree it was built from.
  candidates.push_back(fs::path(MINTFALL_SOURCE_DIR) / "assets");
#endif
  // The first existing folder wins, so installed content goes before the source tree. The last
  // resort is relative to the working directory and is returned without a check.
  for (auto& c : candidates)
    if (IsDirectory(c)) return c;
  return fs::path("assets");
}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would otherwise
  // be negative and be refused as control characters.
  for (char c : path)
    if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  size_t start = 0;
  // Walks the segments. For "a/b" it checks "a", then "b" with end at 3, and start becomes 4, past
  // the size, which ends the loop. "a//b" fails on its empty middle segment.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string Resources::FileName(std::string_view resourcePath, std::string_view extension) {
  return std::string(resourcePath) + std::string(extension);
}

fs::path Resources::FilePath(const fs::path& root, std::string_view resourcePath, std::string_view extension) {
  if (!IsSafePath(resourcePath))
    throw ContentError(FileName(resourcePath, extension), "",
                       "a resource path inside the content root (relative, no \"..\", no backslash)");
  return root / fs::path(FileName(resourcePath, extension));
}

bool Resources::Exists(const fs::path& root, std::string_view resourcePath, std::string_view extension) {
  if (!IsSafePath(resourcePath)) return false;
  std::error_code ec;
  fs::path file = root / fs::path(FileName(resourcePath, extension));
  if (!fs::is_regular_file(file, ec)) return false;
  // A link may still lead outside the root: compare the real locations.
  fs::path realRoot = fs::canonical(root, ec);
  if (ec) return false;
  fs::path realFile = fs::canonical(file, ec);
  if (ec) return false;
  // With the root at /c, a file at /c/a/b.json gives "a/b.json" and passes, while /x/b.json gives
  // "../x/b.json" and is refused.
  auto rel = realFile.lexically_relative(realRoot);
  return !rel.empty() && *rel.begin() != "..";
}

nlohmann::json Resources::Load(std::string_view resourcePath) { return Load(Root(), resourcePath); }

nlohmann::json Resources::Load(const fs::path& root, std::string_view resourcePath) {
  std::string name = FileName(resourcePath);
  fs::path file = FilePath(root, resourcePath);
  if (!Exists(root, resourcePath)) {
    std::error_code ec;
    // FilePath has already thrown for an unsafe name, so a regular file that Exists still refuses
    // is reported as a link leading outside.
    bool outside = fs::is_regular_file(file, ec);
    throw ContentError(name, "",
                       outside ? "a file inside the content root (this one links outside it)"
                               : fmt::format("an existing file (not found under {})", root.string()));
  }
  return Parse(ReadText(file, name), name);
}

std::string Resources::ReadText(const fs::path& file, const std::string& name, size_t maxBytes) {
  std::error_code ec;
  // On Linux a folder can open as a stream and fail only when read, so it is caught first to give
  // a clear message.
  if (fs::is_directory(file, ec)) throw ContentError(name, "", "a readable file (this is a folder)");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(name, "", fmt::format("a readable file ({})", std::strerror(errno)));
  std::string text;
  char chunk[1 << 16];
  while (in) {
    // The last read is usually short and sets the fail bit, yet gcount still gives its bytes, so
    // they are appended before the loop ends. Checking the cap per chunk keeps the text at most
    // one chunk over it.
    in.read(chunk, sizeof chunk);
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes)
      throw ContentError(name, "", fmt::format("a file of at most {} bytes (it has more)", maxBytes));
  }
  // Reaching the end sets eof and fail but not bad, so only a real read error gets here.
  if (in.bad()) throw ContentError(name, "", "a readable file (reading failed)");
  return text;
}

nlohmann::json Resources::LoadFile(const fs::path& file, const std::string& name) {
  return Parse(ReadText(file, name), name);
}

nlohmann::json Resources::Parse(std::string_view text, const std::string& file) {
  // Repeats the cap for callers that pass text which did not come through ReadText.
  if (text.size() > MaxFileBytes)
    throw ContentError(file, "", fmt::format("a file of at most {} bytes (it has {})", MaxFileBytes, text.size()));
  ParseGuard guard(file);
  try {
    // std::ref keeps the parser's std::function from copying the guard.
    return nlohmann::json::parse(text.begin(), text.end(), std::ref(guard));
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(file, "", "valid JSON (" + PlainMessage(e.what()) + ")");
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double arrives as out_of_range, not parse_error, so the base class
    // is caught too.
    throw ContentError(file, "", "valid JSON (" + PlainMessage(e.what()) + ")");
  }
}

std::vector<std::string> Resources::List(const fs::path& root, std::string_view folder, std::string_view extension) {
  std::vector<std::string> out;
  fs::path dir = root / fs::path(std::string(folder));
  if (!IsDirectory(dir)) return out;
  std::error_code ec;
  // An error while walking ends the loop, and the paths gathered so far are still returned.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // extension() yields only the last suffix with its dot, so the argument must have that form,
    // such as ".json".
    if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
    // Relative to the root, not to the folder, so the result can be passed to Load as it stands.
    std::string rel = it->path().lexically_relative(root).generic_string();
    rel.resize(rel.size() - extension.size());
    if (IsSafePath(rel)) out.push_back(rel);
  }
  // Directory order is unspecified; sorting makes the list the same on every machine.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace mf
