#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/time/Clock.hpp"
#include "game/content/SoundProfile.hpp"
#include "game/audio/SoundService.hpp"

namespace mf {

// A sound service that keeps what was asked of it and plays nothing (tests). Connected while
// it lives; the previous service comes back when it goes.
class SoundRecorder : public SoundService {
public:
  struct Request {
    std::string Owner;    // the owner object's name
    std::string Profile;  // the profile's id, or the clip's name for a clip play
    const SoundProfile* Record = nullptr;
    double GameTime = 0;
  };

  SoundRecorder() : _previous(SoundService::IsConnected() ? &SoundService::Get() : nullptr) {
    SoundService::Connect(this);
  }
  ~SoundRecorder() override { SoundService::Connect(_previous); }
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;

  void Play(const Component& owner, const SoundProfile* profile) override {
    if (profile) Plays.push_back({owner.Owner().Name(), profile->Id(), profile, Time::GameTime()});
  }
  void Play(const Component& owner, const AudioClipPtr& clip, const std::shared_ptr<AudioMixerGroup>&, bool) override {
    if (clip) Plays.push_back({owner.Owner().Name(), clip->Name(), nullptr, Time::GameTime()});
  }
  void StopLoop(std::string_view clip) override { StoppedLoops.emplace_back(clip); }
  void SetState(AudioMixerSnapshotType type) override { States.push_back(type); }

  // How many plays of the profile (or clip) of that id were asked for.
  size_t Count(const std::string& id) const {
    size_t n = 0;
    for (const Request& r : Plays) n += r.Profile == id;
    return n;
  }

  size_t Count(const SoundProfile* profile) const {
    size_t n = 0;
    for (const Request& r : Plays) n += profile && r.Record == profile;
    return n;
  }

  std::vector<Request> Plays;
  std::vector<std::string> StoppedLoops;
  std::vector<AudioMixerSnapshotType> States;

private:
  SoundService* _previous;
};

}  // namespace mf
