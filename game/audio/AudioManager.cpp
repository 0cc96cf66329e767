/*
 * Plays sounds on AudioSource components added to the owner's object and counts the voices of each
 * clip, so that a clip at its limit is refused. A play first passes CanPlay, which takes a count;
 * Update gives it back through ProcessPlaybackOver once the clip's end has passed. Looping voices
 * wait in a list of their own until StopLoop moves them to the pending ends. The class also moves
 * the mixer between snapshots and applies the sound switch. Set-up calls belong before Start,
 * which subscribes to the switch and applies its current value to the mixer and the sources added
 * so far.
 */
#include "game/audio/AudioManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/FramePacer.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Trace.hpp"
#include "engine/time/Clock.hpp"
#include "game/audio/SoundClips.hpp"
#include "game/content/SoundProfile.hpp"

namespace mf {

namespace {

constexpr float SoundOnDb = 0.f;
constexpr float SoundOffDb = -80.f;
// The enumerators are already bit values (Default 1, Menu 2), so no shift is needed.
constexpr uint8_t Bit(AudioMixerSnapshotType type) { return static_cast<uint8_t>(type); }

}  // namespace

// [SECTION] Set-up

void AudioManager::Configure(const AudioManagerSettings& settings, std::shared_ptr<AudioMixer> mixer) {
  _masterMixer = std::move(mixer);
  _audioClipLimits = settings.AudioClipLimits;
  _defaultSoundsLimit = settings.DefaultSoundsLimit;
  _snapshotTransitionDuration = settings.SnapshotTransitionDuration;
  _snapshots.clear();
  for (const SnapshotByType& row : settings.Snapshots) {
    std::shared_ptr<AudioMixerSnapshot> snapshot = _masterMixer ? _masterMixer->FindSnapshot(row.Snapshot) : nullptr;
    if (!snapshot)
      Log::Warning("audio: the mixer has no snapshot '{}' for the {} state; that state changes nothing", row.Snapshot,
                   AudioMixerSnapshotTypeName(row.Type));
    // A row without its snapshot stays: the state is known and skipped silently.
    _snapshots.emplace_back(row.Type, std::move(snapshot));
  }
}

void AudioManager::AddSource(AudioSource* source) {
  if (source) _sources.emplace_back(source);
}

// The event is kept as a plain pointer, so it must still exist when Start subscribes to it.
void AudioManager::ListenToSoundSetting(std::function<bool()> soundEnabled, Event<bool>* changed) {
  _soundEnabled = std::move(soundEnabled);
  _soundEnabledChanged = changed;
}

void AudioManager::Awake() {
  Instance = this;
  SoundService::Connect(this);
}

void AudioManager::OnDestroy() {
  // The subscribed callback captures this object, so it has to be released before the object goes
  // away.
  _soundSubscription.Reset();
  // Another manager may have connected since; only the one that still holds the service
  // disconnects it.
  if (&SoundService::Get() == this) SoundService::Connect(nullptr);
}

void AudioManager::Start() {
  if (_soundEnabledChanged)
    _soundSubscription = _soundEnabledChanged->Subscribe([this](bool on) { UpdateVolume(on); });
  // The current setting, so a change made before the start still takes effect.
  UpdateVolume(_soundEnabled ? _soundEnabled() : true);
}

// [SECTION] Playing

void AudioManager::Play(const Component& owner, const SoundProfile* profile) {
  if (!profile || !profile->HasAudioClips()) return;
  SoundPlaybackData data = profile->RandomPlaybackData(_random);
  AudioClipPtr clip = _clipSource ? _clipSource(data.Clip) : SoundClips::Get().Clip(data.Clip);
  std::shared_ptr<AudioMixerGroup> group = _masterMixer ? _masterMixer->FindGroup(data.MixerGroup) : nullptr;
  Play(owner, clip, group, data.Loop);
}

void AudioManager::Play(const Component& owner, const AudioClipPtr& clip, const std::shared_ptr<AudioMixerGroup>& group,
                        bool loop) {
  // A clip that failed to load was reported when it was read; it plays nothing.
  if (!clip || clip->IsSilent()) return;
  // A true answer has already added one to the clip's count. Ask once per voice, and do not return
  // between here and the registration below, or the count is never given back.
  if (!CanPlay(clip)) {
    Trace::Event("sound", {{"action", "dropped"}, {"clip", clip->Name()}, {"count", CountOf(clip)},
                           {"limit", LimitOf(*clip)}});
    return;
  }
  AudioSource& source = owner.Owner().AddComponent<AudioSource>();
  source.SetClip(clip);
  source.SetOutputGroup(group);
  source.SetLoop(loop);
  source.Play();
  Trace::Event("sound", {{"action", "play"},
                         {"clip", clip->Name()},
                         {"group", group ? group->Name() : ""},
                         {"owner", owner.Owner().Name()},
                         {"loop", loop},
                         {"count", CountOf(clip)},
                         {"limit", LimitOf(*clip)}});
  if (loop) {
    // The first registration of a clip stays; a second looping voice sounds but is not
    // reachable by StopLoop.
    bool known = std::any_of(_clipsOnLoop.begin(), _clipsOnLoop.end(), [&](const Looping& l) { return l.Clip == clip; });
    if (!known) {
      _clipsOnLoop.push_back({clip, &source, Time::RealTime()});
      Trace::Event("loop", {{"action", "start"}, {"clip", clip->Name()}});
    }
    return;
  }
  _pending.push_back({&source, clip, Time::RealTime() + clip->Length()});
}

void AudioManager::StopLoop(std::string_view clipName) {
  auto it = std::find_if(_clipsOnLoop.begin(), _clipsOnLoop.end(),
                         [&](const Looping& l) { return l.Clip->Name() == clipName; });
  if (it == _clipsOnLoop.end()) return;
  // Copied because the erase destroys the entry, while its clip and source are still needed below.
  Looping stopped = *it;
  _clipsOnLoop.erase(it);
  Trace::Event("loop", {{"action", "stop"}, {"clip", stopped.Clip->Name()}});
  // The voice finishes the pass it is in; then, like any ended voice, it gives back its
  // count and its source, so the clip can play again.
  double remaining = 0;
  if (AudioSource* source = stopped.Source.Get()) {
    source->SetLoop(false);
    const double length = stopped.Clip->Length();
    // A 4 s loop started at 10 and stopped at 21 has run 11 s, is 3 s into its pass and has 1 s
    // left. The length test keeps fmod from dividing by zero. When the source is already gone,
    // remaining stays 0 and the next Update collects the voice.
    if (length > 0) remaining = length - std::fmod(Time::RealTime() - stopped.StartedAt, length);
  }
  _pending.push_back({stopped.Source, stopped.Clip, Time::RealTime() + remaining});
}

void AudioManager::Update() {
  const double now = Time::RealTime();
  // Ends are collected first: ending a voice must not disturb the walk.
  std::vector<PendingEnd> due;
  // Voices still sounding move to the front in their old order, and split marks the first one that
  // is due.
  auto split = std::stable_partition(_pending.begin(), _pending.end(), [&](const PendingEnd& p) { return p.EndsAt > now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(_pending.end()));
  // The due entries have been moved out, so the tail is cut off before the list is walked again.
  _pending.erase(split, _pending.end());
  for (const PendingEnd& end : due) ProcessPlaybackOver(end.Source, end.Clip);
  // Each waiting voice asks for a frame at its end, so its count and source are given back on time
  // even when the window rests.
  for (const PendingEnd& end : _pending) FramePacer::WakeInRealTime(end.EndsAt - now);

  // Runs once. Without a loading query the sources start in the first Update; a source added after
  // this point is not started here.
  if (!_sourcesStarted && (!_loadingComplete || _loadingComplete())) {
    _sourcesStarted = true;
    Trace::Event("ambient", {{"action", "start"}, {"sources", _sources.size()}});
    for (auto& ref : _sources)
      if (AudioSource* source = ref.Get()) source->Play();
  }
}

// The count is given back even when the source no longer exists; otherwise a voice whose object
// was destroyed early would use up the clip's limit for good.
void AudioManager::ProcessPlaybackOver(const ObjectRef<AudioSource>& source, const AudioClipPtr& clip) {
  ForgetAudioClip(clip);
  Trace::Event("sound", {{"action", "end"}, {"clip", clip->Name()}, {"count", CountOf(clip)}});
  // A source whose object is already gone needs nothing more.
  if (AudioSource* s = source.Get(); s && World::HasCurrent()) World::Current().Destroy(s);
}

// [SECTION] Admission

bool AudioManager::CanPlay(const AudioClipPtr& clip) {
  // Counts are kept per clip object, not per name, and the key shares ownership, so a clip that
  // was played once stays in memory as long as this manager.
  auto it = _currentlyPlaying.find(clip);
  if (it == _currentlyPlaying.end()) {
    // The very first play of a clip is admitted without consulting its limit.
    _currentlyPlaying.emplace(clip, 1);
    return true;
  }
  // With a limit of 4, the first play stores 1, the next three raise it to 4, and a fifth is
  // refused until one voice ends.
  if (it->second >= LimitOf(*clip)) return false;
  ++it->second;
  return true;
}

void AudioManager::ForgetAudioClip(const AudioClipPtr& clip) {
  auto it = _currentlyPlaying.find(clip);
  // The entry stays at 0 instead of being erased. CountOf can then tell a clip that has ended (0)
  // from one that never played (-1), and later plays are held to the limit.
  if (it != _currentlyPlaying.end() && it->second > 0) --it->second;
}

// The first row with the clip's name wins if the table holds it twice.
int32_t AudioManager::LimitOf(const AudioClip& clip) const {
  for (const AudioClipLimit& row : _audioClipLimits)
    if (row.AudioClip == clip.Name()) return row.Limit;
  return _defaultSoundsLimit;
}

int32_t AudioManager::CountOf(const AudioClipPtr& clip) const {
  auto it = _currentlyPlaying.find(clip);
  return it == _currentlyPlaying.end() ? -1 : it->second;
}

// [SECTION] The mix

void AudioManager::SetState(AudioMixerSnapshotType type) {
  // Resume never looks up a row of its own. It acts only while Menu is set: bits 3 (Default and
  // Menu) become 1, and the Default row is then used.
  if (type == AudioMixerSnapshotType::Resume) {
    if ((_currentType & Bit(AudioMixerSnapshotType::Menu)) == 0) return;
    _currentType &= static_cast<uint8_t>(~Bit(AudioMixerSnapshotType::Menu));
    type = AudioMixerSnapshotType::Default;
  }
  auto row = std::find_if(_snapshots.begin(), _snapshots.end(), [&](const auto& r) { return r.first == type; });
  if (row == _snapshots.end()) {
    // A configuration fault, but sound is no reason to stop the game: say it and go on.
    Log::Warning("audio: no mixer snapshot is set for the {} state; the mix stays as it is",
                 AudioMixerSnapshotTypeName(type));
    return;
  }
  if (!row->second) return;
  // Bits add up: Menu after Default gives 3, and setting Default again leaves Menu set. Only
  // Resume clears it.
  _currentType |= Bit(type);
  row->second->TransitionTo(_snapshotTransitionDuration);
  Trace::Event("mixer", {{"state", AudioMixerSnapshotTypeName(type)},
                         {"snapshot", row->second->Name()},
                         {"bits", _currentType}});
}

void AudioManager::UpdateVolume(bool soundOn) {
  const float db = soundOn ? SoundOnDb : SoundOffDb;
  if (_masterMixer) _masterMixer->SetFloat("masterVolume", db);
  // The scene's own sources are muted one by one too, so the switch reaches them even without a
  // mixer. Sources that no longer exist are skipped.
  for (auto& ref : _sources)
    if (AudioSource* source = ref.Get()) source->SetMute(!soundOn);
  Trace::Event("master_volume", {{"db", db}});
}

}  // namespace mf
