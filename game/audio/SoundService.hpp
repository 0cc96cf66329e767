#pragma once
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.hpp"
#include "game/audio/AudioMixerSnapshotType.hpp"

namespace mf {

class AudioMixerGroup;
class Component;
class SoundProfile;

// What the game asks of its sound: every field, flow and screen sound goes through the one
// connected service. Until one is connected (and in tools that want silence) the null
// service answers, which says once in the log that nothing is connected.
class SoundService {
public:
  virtual ~SoundService() = default;

  // One clip of `profile`, drawn at random, on a voice attached to `owner`'s object. An
  // absent profile or one without clips plays nothing.
  virtual void Play(const Component& owner, const SoundProfile* profile) = 0;
  virtual void Play(const Component& owner, const AudioClipPtr& clip, const std::shared_ptr<AudioMixerGroup>& group,
                    bool loop = false) = 0;
  // Ends the looping voice registered for the clip of that name.
  virtual void StopLoop(std::string_view clip) = 0;
  // Moves the mix to the state of `type` (Menu while a menu is open, Resume after it).
  virtual void SetState(AudioMixerSnapshotType type) = 0;

  // The connected service, else the null one.
  static SoundService& Get();
  // Makes `service` the one that plays; null goes back to the null service. The caller keeps
  // `service` alive while connected (a component disconnects itself when destroyed).
  static void Connect(SoundService* service);
  static bool IsConnected();
  // For programs that are silent on purpose (the simulator): plays nothing and says nothing.
  static void ConnectSilence();
};

}  // namespace mf
