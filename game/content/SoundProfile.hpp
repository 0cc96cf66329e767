#pragma once
#include <random>
#include <string>
#include <vector>

namespace mf {

class ContentDatabase;
class JsonReader;

// What one play of a profile resolves to: a clip id (audio/<Clip>.wav), the mixer group
// that voice is routed to, and whether it loops.
struct SoundPlaybackData {
  std::string Clip;
  std::string MixerGroup;
  bool Loop = false;
};

// A set of clips of which one, drawn at random, is played. Loaded from sounds/<Id>.json and
// shared read-only. Clips are ids of audio files; the audio layer turns them into clips.
class SoundProfile {
public:
  const std::string& Id() const { return _id; }
  const std::vector<std::string>& AudioClips() const { return _audioClips; }
  const std::string& AudioMixerGroup() const { return _audioMixerGroup; }
  bool Loop() const { return _loop; }

  bool HasAudioClips() const { return !_audioClips.empty(); }
  // One clip drawn uniformly from AudioClips() with this profile's group and loop flag.
  // Without clips the clip id is empty (callers check HasAudioClips first). The draw comes
  // from the sound's own generator, never the game's, so rules runs do not depend on sound.
  SoundPlaybackData RandomPlaybackData(std::mt19937& random) const;

private:
  friend class ContentDatabase;
  void Read(const JsonReader& r, ContentDatabase& db);

  std::string _id;
  std::vector<std::string> _audioClips;
  std::string _audioMixerGroup;
  bool _loop = false;
};

}  // namespace mf
