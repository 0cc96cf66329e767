#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace mf {

class AudioMixerGroup;

// A voice on a scene object: plays its clip through its output group, at its volume times
// the group's effective gain (0 while muted; a muted source keeps playing). A source without
// a group plays at its own volume. It sounds only while active and enabled.
class AudioSource : public Component {
public:
  AudioSource();
  ~AudioSource() override;

  const AudioClipPtr& Clip() const { return _clip; }
  // A different clip stops what Play started.
  void SetClip(AudioClipPtr clip);
  const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return _group; }
  void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group);
  bool Loop() const { return _loop; }
  // Switched off while playing, the voice finishes the pass it is in.
  void SetLoop(bool loop);
  float Volume() const { return _volume; }
  void SetVolume(float volume);  // clamped to 0..1
  bool Mute() const { return _mute; }
  void SetMute(bool mute);

  // Starts the clip from its beginning (again, if it was playing). Ignored while the source
  // is not active and enabled, or has no clip.
  void Play();
  // Stops Play's voice and every one-shot.
  void Stop();
  // Whether the voice started by Play still sounds (one-shots do not count).
  bool IsPlaying() const;
  // An extra voice of `clip` at volume × `volumeScale`, not looping; it leaves Play's voice
  // alone.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);

  // Volume × group chain, 0 when muted.
  float EffectiveGain() const;

protected:
  // Each time the source stops being active and enabled: its voices stop. Must not play.
  void OnDisable() override;

private:
  friend class AudioSystem;
  void RefreshVoices();  // AudioSystem::Step: prune ended one-shots, apply gains

  struct OneShot {
    VoiceId Voice;
    float Scale;
  };
  AudioClipPtr _clip;
  std::shared_ptr<AudioMixerGroup> _group;
  bool _loop = false;
  float _volume = 1.f;
  bool _mute = false;
  VoiceId _voice = 0;
  std::vector<OneShot> _oneShots;
};

}  // namespace mf
