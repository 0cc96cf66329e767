#include "game/audio/SoundClips.hpp"

#include <filesystem>

#include "engine/platform/Resources.hpp"

namespace mf {

SoundClips& SoundClips::Get() {
  static SoundClips clips;
  return clips;
}

std::string SoundClips::FileOf(const std::string& id, const std::filesystem::path& root) {
  for (const char* extension : {".ogg", ".wav"}) {
    std::filesystem::path path = root / "audio" / (id + extension);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  }
  return "";
}

const AudioClipPtr& SoundClips::Clip(const std::string& id) {
  auto it = _clips.find(id);
  if (it != _clips.end()) return it->second;
  std::string file = FileOf(id, Resources::Root());
  // Load names the missing file in its warning: the .wav beside the .ogg it also looked for.
  AudioClipPtr clip = AudioClip::Load(file.empty() ? (Resources::Root() / "audio" / (id + ".wav")).string() : file);
  return _clips.emplace(id, std::move(clip)).first->second;
}

}  // namespace mf
