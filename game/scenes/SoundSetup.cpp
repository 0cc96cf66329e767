#include "game/scenes/SoundSetup.hpp"

#include <random>

#include "engine/audio/AudioMixer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Resources.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/audio/MusicPlayer.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/presentation/SceneTransitionController.hpp"
#include "game/services/StaticPrefs.hpp"

namespace mf {

SoundSetup::Built SoundSetup::Build(World& world, PlayerProgressManager* progress) {
  Built built;
  const uint64_t seed = _seed ? *_seed : std::random_device{}();
  const AudioManagerSettings settings = AudioManagerSettings::Load();
  std::shared_ptr<AudioMixer> mixer = AudioMixer::Load((Resources::Root() / settings.Mixer).string());

  GameObject& soundObject = world.Create("AudioManager");
  built.Sound = &soundObject.AddComponent<AudioManager>();
  built.Sound->Configure(settings, mixer);
  built.Sound->Seed(seed);
  if (progress) {
    ObjectRef<PlayerProgressManager> ref = progress;
    built.Sound->ListenToSoundSetting([ref] { return !ref || ref->SoundEnabled(); }, &progress->SoundEnabledChanged);
  }
  // The start-up loading screen raises the flag once it has faded out; a game built without
  // one (a level played on its own, tests) counts its first frame as loading complete.
  const bool loadingScreen = SceneTransitionController::Instance.Get() != nullptr;
  built.Sound->SetLoadingComplete([loadingScreen] { return !loadingScreen || StaticPrefs::LoadingComplete; });

  const MusicPlayerSettings music = MusicPlayerSettings::Load();
  built.Music = &world.Create("MusicPlayer").AddComponent<MusicPlayer>();
  built.Music->Configure(music, mixer->FindGroup(music.MixerGroup));
  built.Music->Seed(seed + 1);
  return built;
}

}  // namespace mf
