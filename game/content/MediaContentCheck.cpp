/*
 * Registers three content checks, for texts, mixer layout and sounds, each a lambda that finds its
 * files under the database root. FilesUnder gives the text and sound checks a sorted list of
 * relative paths, which also serve as the file names in errors. The sound check throws at the
 * first clip that does not decode, so later ones are not tried.
 */
#include "game/content/MediaContentCheck.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/platform/ContentError.hpp"
#include "engine/platform/Localization.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"

namespace fs = std::filesystem;

namespace mf {

namespace {

// Files under root/folder with one of the extensions, as sorted paths relative to root.
std::vector<std::string> FilesUnder(const fs::path& root, const char* folder, std::initializer_list<const char*> exts) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code overloads do not throw: a missing folder sets ec and gives an empty list.
  for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string ext = it->path().extension().string();
    if (std::find_if(exts.begin(), exts.end(), [&](const char* e) { return ext == e; }) != exts.end())
      out.push_back(it->path().lexically_relative(root).generic_string());
  }
  // Directory order is unspecified, so without the sort the first reported file could differ
  // between machines.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

void MediaContentCheck::Register() {
  ContentCheck::AddCheck("texts", [](ContentDatabase& db) {
    // Tested apart, since a missing i18n folder would let the loop below pass with nothing to
    // check.
    if (!fs::is_regular_file(db.Root() / "i18n" / "en.json"))
      throw ContentError("i18n/en.json", "", "the English texts, the fallback of every language (no such file)");
    for (const std::string& file : FilesUnder(db.Root(), "i18n", {".json"}))
      Localization::CheckFile((db.Root() / file).string(), file);
  });
  ContentCheck::AddCheck("mixer", [](ContentDatabase& db) {
    AudioMixer::CheckFile((db.Root() / "audio" / "Mixer.json").string(), "audio/Mixer.json");
  });
  ContentCheck::AddCheck("sounds", [](ContentDatabase& db) {
    for (const std::string& file : FilesUnder(db.Root(), "audio", {".wav", ".ogg"})) {
      std::string error;
      AudioClip::Decode((db.Root() / file).string(), error);
      if (error.empty()) continue;
      // Cuts the run-time remark: "bad header; the clip stays silent" becomes "bad header", as
      // here the fault ends the check.
      if (const size_t tail = error.find("; the clip stays silent"); tail != std::string::npos) error.erase(tail);
      throw ContentError(file, "", "a sound that decodes (" + error + ")");
    }
  });
}

}  // namespace mf
