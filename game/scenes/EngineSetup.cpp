#include "game/scenes/EngineSetup.hpp"

#include <random>

#include "engine/audio/AudioSystem.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/platform/MainLoop.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/platform/SceneLoader.hpp"
#include "engine/render/RenderHooks.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/UIFrameHooks.hpp"

namespace mf {

void EngineSetup::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Shakes are presentation: they draw from a generator of their own, seeded from the game's
  // seed at the first shake, so they never move the game's draws.
  Tweens::SetRandomSource([] {
    static std::mt19937 shakes(static_cast<uint32_t>(Random::CurrentSeed() ^ 0x5bd1e995u));
    return std::uniform_real_distribution<float>(0.f, 1.f)(shakes);
  });
  RenderHooks::Install();
  UIFrameHooks::Install();
  AudioSystem::Install();
  Haptics::Install();
  SceneLoader::Install();
  Localization::Get().SetFolder((Resources::Root() / "i18n").string());
}

}  // namespace mf
