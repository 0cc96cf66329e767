#include "game/scenes/EngineSetup.hpp"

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
  Tweens::SetRandomSource([] { return Random::Value(); });
  RenderHooks::Install();
  UIFrameHooks::Install();
  AudioSystem::Install();
  Haptics::Install();
  SceneLoader::Install();
  Localization::Get().SetFolder((Resources::Root() / "i18n").string());
}

}  // namespace mf
