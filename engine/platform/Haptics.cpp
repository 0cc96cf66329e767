#include "engine/platform/Haptics.hpp"

#include "engine/platform/HapticsController.hpp"
#include "engine/platform/MainLoop.hpp"

namespace mf {

Haptics& Haptics::Get() {
  static Haptics* haptics = new Haptics();  // never destroyed: safe to reach from any exit path
  return *haptics;
}

void Haptics::Install() {
  MainLoop::AddHook(FrameStage::Startup, [](const FrameInfo& info) {
    if (info.Headless)
      Get().SetBackend(nullptr);
    else
      Get().UseControllers();
  });
  MainLoop::AddHook(FrameStage::Shutdown, [](const FrameInfo&) { Get().SetBackend(nullptr); });
}

Rumble Haptics::PresetRumble(HapticPreset preset) {
  // Short, distinct taps: light uses only the small motor, heavy leans on the big one.
  switch (preset) {
    case HapticPreset::LightImpact: return {0x0000, 0x3000, 20};
    case HapticPreset::MediumImpact: return {0x5000, 0x5000, 40};
    case HapticPreset::HeavyImpact: return {0xC000, 0x6000, 80};
  }
  return {};
}

void Haptics::Play(HapticPreset preset) {
  if (_backend) _backend->Play(PresetRumble(preset));
}

void Haptics::UseControllers() { SetBackend(std::make_unique<HapticsController>()); }

}  // namespace mf
