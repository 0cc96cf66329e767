#pragma once
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

// The game's content files. A resource path is a name such as "Settings/Settings Facade",
// never a file path: it maps to <root>/Settings/Settings Facade.json. Paths that could
// leave the content root ("..", absolute paths, backslashes, links pointing outside) are
// refused. Every failure throws a ContentError whose file is relative to the root.
class Resources {
public:
  static constexpr size_t MaxFileBytes = 8u << 20;  // content files are small; more is a mistake
  static constexpr int MaxDepth = 64;               // nesting of arrays and objects

  // The process-wide content root: --content DIR, else the installed content beside the
  // executable's prefix (<prefix>/share/mintfall for <prefix>/bin/mintfall), else the source
  // tree's assets/.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  static std::filesystem::path FindDefaultRoot();  // for the running program
  static std::filesystem::path FindDefaultRoot(const std::filesystem::path& executable);

  static nlohmann::json Load(std::string_view resourcePath);
  static nlohmann::json Load(const std::filesystem::path& root, std::string_view resourcePath);

  // Parses text as a content file: size and depth caps, duplicate keys refused, and every
  // fault of the JSON library (syntax, a number too large for a double) as a ContentError.
  // `file` only names the file in errors. Every JSON file the game reads comes through here.
  static nlohmann::json Parse(std::string_view text, const std::string& file);
  // Reads a file of at most MaxFileBytes, stopping at the cap even on a stream without a
  // size (a pipe, /dev/zero); `name` names it in errors.
  static std::string ReadText(const std::filesystem::path& file, const std::string& name,
                              size_t maxBytes = MaxFileBytes);
  // ReadText, then Parse: any JSON file outside the content root (a level or scenario file).
  static nlohmann::json LoadFile(const std::filesystem::path& file, const std::string& name);

  // Non-empty, relative, '/'-separated, no empty, "." or ".." segments, no backslash,
  // colon or control characters.
  static bool IsSafePath(std::string_view resourcePath);
  // "Settings/Settings Facade" -> "Settings/Settings Facade.json" (the name used in errors).
  static std::string FileName(std::string_view resourcePath, std::string_view extension = ".json");
  // The file on disk; throws a ContentError for an unsafe path. Does not check existence.
  static std::filesystem::path FilePath(const std::filesystem::path& root, std::string_view resourcePath,
                                        std::string_view extension = ".json");
  // True when the path is safe and names a regular file inside the root.
  static bool Exists(const std::filesystem::path& root, std::string_view resourcePath,
                     std::string_view extension = ".json");
  // Resource paths (without extension) of the files under `folder`, sorted, recursive.
  static std::vector<std::string> List(const std::filesystem::path& root, std::string_view folder,
                                       std::string_view extension = ".json");
};

}  // namespace mf
