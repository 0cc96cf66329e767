#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/audio/MusicPlayerSettings.hpp"

namespace mf {

class AudioMixerGroup;

// The background songs, one after another forever, in an order shuffled once at the start:
// each fades in, holds and fades out, and a pause separates two songs. The songs stream from
// their files outside the mixer's voices, so the player applies its group's gain (which
// carries "masterVolume" and the snapshots) to the stream itself.
class MusicPlayer : public Component {
public:
  static inline ObjectRef<MusicPlayer> Instance;

  struct Song {
    std::string Name;
    std::string Path;
    float Length = 0;  // seconds
  };

  // [SECTION] Set-up, before the first frame
  // Songs from `settings` (audio/<id>.ogg); one that cannot be read gives one warning and is
  // left out.
  void Configure(const MusicPlayerSettings& settings, std::shared_ptr<AudioMixerGroup> group);
  void SetSongs(std::vector<Song> songs) { _audioSources = std::move(songs); }
  // The shuffle draws from this generator, never from the game's.
  void Seed(uint64_t seed) { _random.seed(static_cast<std::mt19937::result_type>(seed)); }

  // Cuts the wait in progress short (the song, or the pause after it); a second call before
  // the player next moves on does nothing more.
  void PlayNext();

  // [SECTION] Questions (tests, trace)
  const std::vector<Song>& Order() const { return _orderedSource; }
  int CurrentIndex() const { return _currentIndex; }
  bool IsPlaying() const { return _phase == Phase::Playing; }
  bool IsPausing() const { return _phase == Phase::Pausing; }
  // The envelope's volume now (0..1), before the group's gain.
  float Volume() const { return _volume; }
  // The hold and fades of a song of `length` seconds: the fades shrink in proportion when
  // they do not fit, and the hold is never negative.
  static void Envelope(float length, float fadeIn, float fadeOut, float& in, float& hold, float& out);

protected:
  // When created: takes the process-wide slot.
  void Awake() override;
  // Before the first frame: shuffles the songs and starts the first one.
  void Start() override;
  // Each frame: moves the envelope and ends the song or the pause when its time is up.
  void Update() override;
  // Disabled or destroyed: the wait in progress is cut, the song stops and the loop ends for
  // good (nothing restarts it).
  void OnDisable() override;

private:
  enum class Phase { Idle, Playing, Pausing, Ended };
  void PlaySingleEntry();
  void AfterSong(bool interrupted);
  void OnMusicComplete();
  void Say(const char* message);
  float EnvelopeAt(double t) const;

  std::vector<Song> _audioSources;
  float _delayBetweenPlaybacks = 3.f;
  MusicFade _fadeInConfiguration;
  MusicFade _fadeOutConfiguration;
  std::shared_ptr<AudioMixerGroup> _group;
  std::vector<Song> _orderedSource;
  int _currentIndex = 0;

  Phase _phase = Phase::Idle;
  bool _cancelled = false;  // the wait in progress was cut short (its token is cancelled)
  double _waitStarted = 0;  // real time
  double _waitLength = 0;
  float _fadeIn = 0, _hold = 0, _fadeOut = 0;
  float _volume = 0;
  bool _fadeOutTraced = false;
  std::mt19937 _random{19u};
};

}  // namespace mf
