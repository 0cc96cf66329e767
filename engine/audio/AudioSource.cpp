/*
 * Turns a component's clip, volume, mute and group into voices run by AudioSystem, known here only
 * by id. Play keeps one main voice and PlayOneShot adds extra ones; an id of 0 means no voice.
 * Setters that change loudness go through RefreshVoices, which AudioSystem::Step also calls each
 * frame, so a moving mixer volume reaches voices already playing.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioSystem.hpp"

namespace mf {

AudioSource::AudioSource() { AudioSystem::Get().Register(this); }

AudioSource::~AudioSource() {
  Stop();
  // The system holds a raw pointer to this source, which Step would otherwise still follow.
  AudioSystem::Get().Unregister(this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == _clip) return;
  AudioSystem::Get().StopVoice(_voice);
  _voice = 0;
  _clip = std::move(clip);
}

void AudioSource::SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) {
  _group = std::move(group);
  RefreshVoices();
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  AudioSystem::Get().SetVoiceLoop(_voice, loop);
}

void AudioSource::SetVolume(float volume) {
  // NaN fails the comparison with itself and becomes 0.
  _volume = volume == volume ? std::clamp(volume, 0.f, 1.f) : 0.f;
  RefreshVoices();
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  RefreshVoices();
}

float AudioSource::EffectiveGain() const {
  if (_mute) return 0.f;
  return _volume * (_group ? _group->EffectiveGain() : 1.f);
}

void AudioSource::Play() {
  auto& audio = AudioSystem::Get();
  audio.StopVoice(_voice);
  _voice = 0;
  if (!_clip || !IsActiveAndEnabled()) return;
  _voice = audio.StartVoice(_clip, _loop, EffectiveGain());
}

void AudioSource::Stop() {
  auto& audio = AudioSystem::Get();
  audio.StopVoice(_voice);
  _voice = 0;
  for (auto& shot : _oneShots) audio.StopVoice(shot.Voice);
  _oneShots.clear();
}

bool AudioSource::IsPlaying() const { return AudioSystem::Get().IsVoicePlaying(_voice); }

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || !IsActiveAndEnabled()) return;
  // Kept with the voice because RefreshVoices works out the gain afresh: volume 0.5 with scale 0.5
  // and no group plays at 0.25. A NaN or negative scale becomes 0.
  float scale = volumeScale > 0 ? volumeScale : 0.f;
  VoiceId v = AudioSystem::Get().StartVoice(clip, false, EffectiveGain() * scale);
  if (v) _oneShots.push_back({v, scale});
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::RefreshVoices() {
  auto& audio = AudioSystem::Get();
  // Ended voices go first, so the group chain is walked only when something still plays.
  if (_voice && !audio.IsVoicePlaying(_voice)) _voice = 0;
  std::erase_if(_oneShots, [&](const OneShot& s) { return !audio.IsVoicePlaying(s.Voice); });
  if (!_voice && _oneShots.empty()) return;
  float gain = EffectiveGain();
  audio.SetVoiceGain(_voice, gain);
  for (auto& shot : _oneShots) audio.SetVoiceGain(shot.Voice, gain * shot.Scale);
}

}  // namespace mf
