/*
 * Turns the music player's JSON into checked settings. Load fetches the resource and passes it to
 * Read, which throws at the first bad value; Load turns that exception into one warning and
 * default settings.
 */
#include "game/audio/MusicPlayerSettings.hpp"

#include <exception>

#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Resources.hpp"

namespace mf {

namespace {

MusicFade ReadFade(const JsonReader& r) {
  MusicFade fade;
  fade.Duration = r.Required<float>("Duration");
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // along with negative lengths; 0 passes.
  if (!(fade.Duration >= 0)) r.Fail("Duration", "a length in seconds, 0 or more");
  const JsonReader ease = r.Child("Ease");
  auto parsed = ParseEase(ease.As<std::string>());
  if (!parsed) ease.Fail("the name of an easing such as InOutSine");
  fade.Curve = *parsed;
  r.RejectUnknownFields();
  return fade;
}

}  // namespace

MusicPlayerSettings MusicPlayerSettings::Load(const std::string& resourcePath) {
  MusicPlayerSettings out;
  try {
    // The assignment happens only if Read returns, so after a throw `out` keeps its defaults: the
    // song list is empty even when the fault lay in a fade, read after the songs.
    out = Read(Resources::Load(resourcePath), Resources::FileName(resourcePath));
  } catch (const std::exception& e) {
    Log::Warning("{}; the game plays without music", e.what());
  }
  return out;
}

MusicPlayerSettings MusicPlayerSettings::Read(const nlohmann::json& json, const std::string& file) {
  {
    JsonReader r(json, file);
    MusicPlayerSettings read;
    for (const JsonReader& song : r.Child("Songs").Elements()) {
      auto id = song.As<std::string>();
      // Song ids become file names under audio/: keep them inside the content root.
      if (!Resources::IsSafePath(id)) song.Fail("a song id naming a file inside the content root");
      read.Songs.push_back(std::move(id));
    }
    read.MixerGroup = r.String("MixerGroup", read.MixerGroup);
    read.DelayBetweenPlaybacks = r.Float("DelayBetweenPlaybacks", read.DelayBetweenPlaybacks);
    if (!(read.DelayBetweenPlaybacks >= 0)) r.Fail("DelayBetweenPlaybacks", "a pause in seconds, 0 or more");
    read.FadeIn = ReadFade(r.Child("FadeIn"));
    read.FadeOut = ReadFade(r.Child("FadeOut"));
    r.RejectUnknownFields();
    return read;
  }
}

}  // namespace mf
