#include "game/content/SoundProfile.hpp"

#include <fmt/format.h>

#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

SoundPlaybackData SoundProfile::RandomPlaybackData() const {
  SoundPlaybackData data{{}, _audioMixerGroup, _loop};
  if (!_audioClips.empty())
    data.Clip = _audioClips[static_cast<size_t>(Random::RandomInt(0, static_cast<int>(_audioClips.size())))];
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
