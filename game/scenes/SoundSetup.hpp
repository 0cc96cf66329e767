#pragma once
#include <cstdint>
#include <optional>

namespace mf {

class AudioManager;
class MusicPlayer;
class PlayerProgressManager;
class World;

// The scene's sound: the sound service on the shipped mixer, following the saved sound
// switch, and the music player on the mixer's music group.
class SoundSetup {
public:
  struct Built {
    AudioManager* Sound = nullptr;
    MusicPlayer* Music = nullptr;
  };

  // `progress` carries the sound switch; without one (a level played on its own) the sound
  // is on. Clip choice and the music's shuffle draw from the seed given to Seed, else from
  // the machine's entropy, never from the game's generator.
  static Built Build(World& world, PlayerProgressManager* progress);
  static void Seed(std::optional<uint64_t> seed) { _seed = seed; }

private:
  static inline std::optional<uint64_t> _seed;
};

}  // namespace mf
