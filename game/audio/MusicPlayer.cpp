/*
 * Plays a shuffled playlist one song at a time, with a fade at both ends and a pause between
 * songs. Configure gathers the songs whose length can be read, Start shuffles them and begins the
 * first, and Update drives the rest: Playing goes to Pausing through AfterSong, and Pausing goes
 * back to Playing through PlaySingleEntry. In Ended, Update does nothing. Song and pause share one
 * real-time wait, _waitStarted and _waitLength, so each phase must set both when it begins.
 */
#include "game/audio/MusicPlayer.hpp"

#include <algorithm>

#include "engine/platform/FramePacer.hpp"
#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/MusicFile.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/time/Clock.hpp"

namespace mf {

namespace {
// Seconds between volume steps of a fade when the window would otherwise rest.
constexpr double FadeStep = 1.0 / 30.0;
}  // namespace

void MusicPlayer::Configure(const MusicPlayerSettings& settings, std::shared_ptr<AudioMixerGroup> group) {
  _group = std::move(group);
  _delayBetweenPlaybacks = settings.DelayBetweenPlaybacks;
  _fadeInConfiguration = settings.FadeIn;
  _fadeOutConfiguration = settings.FadeOut;
  _audioSources.clear();
  for (const std::string& id : settings.Songs) {
    Song song{id, (Resources::Root() / "audio" / (id + ".ogg")).string(), 0};
    std::string error;
    if (!MusicFile::Length(song.Path, song.Length, error)) {
      Log::Warning("{}; the song is left out", error);
      continue;
    }
    _audioSources.push_back(std::move(song));
  }
}

// Splits a song into fade-in, hold and fade-out that together fill its length. A 10 s song with
// fades of 2 and 3 holds for 5; a 6 s song with fades of 4 and 8 is scaled by 0.5 to fades of 2
// and 4 with no hold.
void MusicPlayer::Envelope(float length, float fadeIn, float fadeOut, float& in, float& hold, float& out) {
  in = std::max(0.f, fadeIn);
  out = std::max(0.f, fadeOut);
  length = std::max(0.f, length);
  if (in + out > length) {
    // A song shorter than its two fades: no hold, and the fades share its length.
    const float scale = in + out > 0 ? length / (in + out) : 0.f;
    in *= scale;
    out *= scale;
  }
  // After scaling, rounding can leave the difference slightly below zero, hence the clamp.
  hold = std::max(0.f, length - in - out);
}

void MusicPlayer::Awake() { Instance = this; }

void MusicPlayer::Start() {
  _orderedSource = _audioSources;
  // One fresh key per song, sorted: the shared shuffle, on the music's own generator.
  std::uniform_real_distribution<double> key(0.0, 1.0);
  std::vector<std::pair<double, size_t>> keys;
  for (size_t i = 0; i < _orderedSource.size(); ++i) keys.emplace_back(key(_random), i);
  // Keys 0.7, 0.2 and 0.5 for songs 0, 1 and 2 give the order 1, 2, 0.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Song> shuffled;
  for (const auto& [k, i] : keys) shuffled.push_back(_orderedSource[i]);
  _orderedSource = std::move(shuffled);
  _currentIndex = 0;
  // Leaving here keeps an empty list away from the indexing in PlaySingleEntry and from the modulo
  // by its size in OnMusicComplete.
  if (_orderedSource.empty()) {
    Log::Warning("music: the playlist holds no song; the game plays without music");
    _phase = Phase::Ended;
    return;
  }
  PlaySingleEntry();
}

// Only leaves a request for the next Update. During a song it ends the song and the usual pause
// follows; during a pause it starts the next song at once.
void MusicPlayer::PlayNext() {
  if ((_phase == Phase::Playing || _phase == Phase::Pausing) && !_cancelled) _cancelled = true;
}

void MusicPlayer::Say(const char* message) { Trace::Event("music", {{"action", "log"}, {"message", message}}); }

void MusicPlayer::PlaySingleEntry() {
  const Song& song = _orderedSource[static_cast<size_t>(_currentIndex)];
  Envelope(song.Length, _fadeInConfiguration.Duration, _fadeOutConfiguration.Duration, _fadeIn, _hold, _fadeOut);
  _phase = Phase::Playing;
  _cancelled = false;
  _waitStarted = Time::RealTime();
  _waitLength = song.Length;
  _fadeOutTraced = false;
  // Every song fades in from silence, whatever volume the last one was left at.
  _volume = 0;
  AudioSystem::Get().StartMusic(song.Path, 0.f);
  Trace::Event("music", {{"action", "start"}, {"song", song.Name}, {"index", _currentIndex}, {"length", song.Length}});
}

// t is taken relative to each part in turn. With fades of 2 and 3 around a hold of 5, t = 8 is 1 s
// into the fade-out and gives 1 minus the curve at 1/3. A fade of zero length is passed over
// before its division.
float MusicPlayer::EnvelopeAt(double t) const {
  if (t < _fadeIn) return Evaluate(_fadeInConfiguration.Curve, static_cast<float>(t / _fadeIn));
  t -= _fadeIn;
  if (t < _hold) return 1.f;
  t -= _hold;
  if (_fadeOut <= 0 || t >= _fadeOut) return 0.f;
  return 1.f - Evaluate(_fadeOutConfiguration.Curve, static_cast<float>(t / _fadeOut));
}

void MusicPlayer::Update() {
  const double now = Time::RealTime();
  const double elapsed = now - _waitStarted;
  if (_phase == Phase::Playing) {
    _volume = EnvelopeAt(elapsed);
    if (!_fadeOutTraced && elapsed >= _fadeIn + _hold) {
      _fadeOutTraced = true;
      Trace::Event("music", {{"action", "fade_out"}, {"song", _orderedSource[static_cast<size_t>(_currentIndex)].Name}});
    }
    if (_cancelled || elapsed >= _waitLength) {
      AfterSong(_cancelled);
      // AfterSong has restarted the wait, so elapsed still measures the song and must not be
      // compared with the pause.
      return;
    }
  } else if (_phase == Phase::Pausing) {
    if (_cancelled || elapsed >= _waitLength) {
      if (_cancelled) Say("Transition between songs was interrupted");
      if (!IsActiveAndEnabled()) {
        _phase = Phase::Ended;
        return;
      }
      PlaySingleEntry();
    }
  }
  // The group's gain is read again in each frame, so a change in the mix reaches a song that is
  // already playing.
  if (_phase == Phase::Playing) AudioSystem::Get().SetMusicGain(_volume * (_group ? _group->EffectiveGain() : 1.f));
  // A window that rests still wakes for the song's end, and often enough to fade smoothly.
  if (_phase == Phase::Playing || _phase == Phase::Pausing) {
    const bool fading = _phase == Phase::Playing && (elapsed < _fadeIn || elapsed >= _fadeIn + _hold);
    FramePacer::WakeInRealTime(fading ? FadeStep : _waitLength - elapsed);
    // During the hold a frame is also needed where the fade-out begins. In the 10 s song above, at
    // 4 s the end is 6 s away and the fade-out 3 s.
    if (_phase == Phase::Playing && !fading) FramePacer::WakeInRealTime(_fadeIn + _hold - elapsed);
  }
}

void MusicPlayer::AfterSong(bool interrupted) {
  if (interrupted) Say("Playback of current music is interrupted");
  // Runs before the state changes, and uses the index of the song that just ended before moving it
  // on.
  OnMusicComplete();
  _phase = Phase::Pausing;
  _cancelled = false;
  _waitStarted = Time::RealTime();
  _waitLength = _delayBetweenPlaybacks;
}

void MusicPlayer::OnMusicComplete() {
  AudioSystem::Get().StopMusic();
  Trace::Event("music", {{"action", "stop"}, {"song", _orderedSource[static_cast<size_t>(_currentIndex)].Name}});
  // Wraps to the start: of three songs, index 2 is followed by 0, in the same shuffled order.
  _currentIndex = (_currentIndex + 1) % static_cast<int>(_orderedSource.size());
}

void MusicPlayer::OnDisable() {
  // Only a playing song needs StopMusic here; in a pause OnMusicComplete has already called it.
  if (_phase == Phase::Playing) {
    Say("Playback of current music is interrupted");
    Say("Music Player is disabled");
    AudioSystem::Get().StopMusic();
  } else if (_phase == Phase::Pausing) {
    Say("Transition between songs was interrupted");
  }
  _phase = Phase::Ended;
}

}  // namespace mf
