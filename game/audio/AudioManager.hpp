#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/audio/AudioManagerSettings.hpp"
#include "game/audio/SoundService.hpp"

namespace mf {

class AudioMixer;
class AudioMixerSnapshot;
class AudioSource;

// The scene's sound service: plays clips on voices attached to scene objects, caps how many
// voices of one clip sound at once, keeps looping voices addressable, moves the mixer between
// the states of the mix and applies the player's sound switch to the whole mix.
class AudioManager : public Component, public SoundService {
public:
  static inline ObjectRef<AudioManager> Instance;

  // [SECTION] Set-up, before the first frame
  void Configure(const AudioManagerSettings& settings, std::shared_ptr<AudioMixer> mixer);
  // Clip ids to clips (default: SoundClips).
  void SetClipSource(std::function<AudioClipPtr(const std::string& id)> source) { _clipSource = std::move(source); }
  // Voices placed in the scene that start once loading is complete and follow the sound switch.
  void AddSource(AudioSource* source);
  // The saved sound switch and its change event.
  void ListenToSoundSetting(std::function<bool()> soundEnabled, Event<bool>* changed);
  // Whether loading is complete (the sources wait for it); default: at once.
  void SetLoadingComplete(std::function<bool()> query) { _loadingComplete = std::move(query); }
  // Clip choice draws from this generator, never from the game's: seeded runs stay the same
  // whether or not sound plays.
  void Seed(uint64_t seed) { _random.seed(static_cast<std::mt19937::result_type>(seed)); }

  // [SECTION] SoundService
  void Play(const Component& owner, const SoundProfile* profile) override;
  void Play(const Component& owner, const AudioClipPtr& clip, const std::shared_ptr<AudioMixerGroup>& group,
            bool loop = false) override;
  void StopLoop(std::string_view clip) override;
  void SetState(AudioMixerSnapshotType type) override;

  // [SECTION] Questions (tests, trace)
  const std::shared_ptr<AudioMixer>& Mixer() const { return _masterMixer; }
  // Voices of the clip counted as sounding; -1 when it never played.
  int32_t CountOf(const AudioClipPtr& clip) const;
  uint8_t CurrentType() const { return _currentType; }
  bool SourcesStarted() const { return _sourcesStarted; }
  // Sound on: "masterVolume" 0 dB and the sources unmuted; off: -80 dB and muted.
  void UpdateVolume(bool soundOn);

protected:
  // When created: takes the process-wide slot and connects itself as the sound service.
  void Awake() override;
  // Before the first frame: listens to the sound switch and applies it.
  void Start() override;
  // Each frame: ends voices whose clip has played out, starts the sources after loading.
  void Update() override;
  // Disconnects; voices still waiting for their end are left to their objects.
  void OnDestroy() override;

private:
  bool CanPlay(const AudioClipPtr& clip);
  void ForgetAudioClip(const AudioClipPtr& clip);
  void ProcessPlaybackOver(const ObjectRef<AudioSource>& source, const AudioClipPtr& clip);
  int32_t LimitOf(const AudioClip& clip) const;

  struct PendingEnd {
    ObjectRef<AudioSource> Source;
    AudioClipPtr Clip;
    double EndsAt = 0;  // real time
  };
  struct Looping {
    AudioClipPtr Clip;
    ObjectRef<AudioSource> Source;
    double StartedAt = 0;
  };

  std::shared_ptr<AudioMixer> _masterMixer;
  std::vector<AudioClipLimit> _audioClipLimits;
  int32_t _defaultSoundsLimit = 4;
  std::vector<std::pair<AudioMixerSnapshotType, std::shared_ptr<AudioMixerSnapshot>>> _snapshots;
  float _snapshotTransitionDuration = 0.5f;
  std::vector<ObjectRef<AudioSource>> _sources;
  std::map<AudioClipPtr, int32_t> _currentlyPlaying;
  uint8_t _currentType = static_cast<uint8_t>(AudioMixerSnapshotType::Default);
  std::vector<Looping> _clipsOnLoop;

  std::vector<PendingEnd> _pending;
  std::function<AudioClipPtr(const std::string&)> _clipSource;
  std::function<bool()> _soundEnabled;
  Event<bool>* _soundEnabledChanged = nullptr;
  Subscription _soundSubscription;
  std::function<bool()> _loadingComplete;
  bool _sourcesStarted = false;
  std::mt19937 _random{20261224u};
};

}  // namespace mf
