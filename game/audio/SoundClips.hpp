#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace mf {

// The effect clips by id: audio/<id>.ogg, else audio/<id>.wav under the content root,
// decoded on first use and kept for the run. A missing or undecodable file gives one warning
// naming it and a silent clip, which plays nothing.
class SoundClips {
public:
  static SoundClips& Get();

  const AudioClipPtr& Clip(const std::string& id);
  // The file a clip id is read from under `root` ("" when neither exists).
  static std::string FileOf(const std::string& id, const std::filesystem::path& root);
  void Clear() { _clips.clear(); }

private:
  std::map<std::string, AudioClipPtr, std::less<>> _clips;
};

}  // namespace mf
