/*
 * Fills a sound profile from its JSON and draws one clip from it for each play. Read checks clip
 * paths and the mixer group at load, so RandomPlaybackData can copy them without checking again.
 * Read does not set _id.
 */
#include "game/content/SoundProfile.hpp"

#include <fmt/format.h>

#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

SoundPlaybackData SoundProfile::RandomPlaybackData(std::mt19937& random) const {
  SoundPlaybackData data{{}, _audioMixerGroup, _loop};
  // The guard is needed because size() - 1 on an empty list would wrap to the largest size_t. With
  // 3 clips the draw covers indices 0 to 2, both ends included.
  if (!_audioClips.empty())
    data.Clip = _audioClips[std::uniform_int_distribution<size_t>(0, _audioClips.size() - 1)(random)];
  return data;
}

void SoundProfile::Read(const JsonReader& r, ContentDatabase& db) {
  if (auto clips = r.Find("AudioClips")) {
    for (auto& element : clips->Elements()) {
      auto clip = element.As<std::string>();
      // Clip ids become file names under audio/: keep them inside the content root.
      if (!Resources::IsSafePath(clip)) element.Fail("a clip id naming a file inside the content root");
      _audioClips.push_back(std::move(clip));
    }
  }
  _audioMixerGroup = r.Required<std::string>("AudioMixerGroup");
  if (!db.Declared().HasMixerGroup(_audioMixerGroup))
    r.Fail("AudioMixerGroup",
           fmt::format("a mixer group declared in Settings/Declared Names.json (\"{}\" is not)", _audioMixerGroup));
  _loop = r.Bool("Loop", _loop);
  r.RejectUnknownFields();
}

}  // namespace mf
