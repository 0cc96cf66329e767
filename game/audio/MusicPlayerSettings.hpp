#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/tween/Ease.hpp"

namespace mf {

// A fade of the music: its length and easing.
struct MusicFade {
  float Duration = 2.f;
  Ease Curve = Ease::InOutSine;
};

// The music player's design-time data, read from audio/Music Player.json.
struct MusicPlayerSettings {
  std::vector<std::string> Songs;  // ids: audio/<id>.ogg
  std::string MixerGroup = "Music";
  float DelayBetweenPlaybacks = 3.f;
  MusicFade FadeIn;
  MusicFade FadeOut;

  // Reads the file; a missing or bad file prints one warning line naming it and the fault,
  // and gives no songs (the game then plays without music).
  static MusicPlayerSettings Load(const std::string& resourcePath = "audio/Music Player");
  // The same, throwing ContentError at the first fault (the content check).
  static MusicPlayerSettings Read(const nlohmann::json& json, const std::string& file);
};

}  // namespace mf
