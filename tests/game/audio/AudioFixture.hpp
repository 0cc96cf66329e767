#pragma once
#include <memory>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "tests/support/Frames.hpp"

namespace mf::test {

// A world with the null audio backend and a small mixer (Master > Sfx, Music; snapshots
// Default and Menu), stepped with the audio system after every frame.
struct AudioFixture {
  AudioFixture() {
    auto owned = std::make_unique<NullAudioBackend>();
    backend = owned.get();
    AudioSystem::Get().SetBackend(std::move(owned));
    mixer = AudioMixer::Create("Test");
    sfx = mixer->AddGroup("Sfx", mixer->Master());
    music = mixer->AddGroup("Music", mixer->Master(), -6.02f);
    mixer->AddSnapshot("Default");
    mixer->AddSnapshot("Menu")->SetVolume("Sfx", -20);
    mixer->ExposeParameter("masterVolume", "Master");
  }
  ~AudioFixture() { AudioSystem::Get().UseNullBackend(); }

  void Frame() {
    frames.Frame();
    AudioSystem::Get().Step(1.0 / 60.0);
  }
  void RunFor(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) Frame();
  }

  Frames frames;
  NullAudioBackend* backend = nullptr;
  std::shared_ptr<AudioMixer> mixer;
  std::shared_ptr<AudioMixerGroup> sfx, music;
};

}  // namespace mf::test
