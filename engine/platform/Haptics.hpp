#pragma once
#include <memory>

#include "engine/platform/HapticsBackend.hpp"

namespace mf {

enum class HapticPreset { LightImpact, MediumImpact, HeavyImpact };

// Impact presets as rumbles. With no backend (headless runs, no controller) a preset does
// nothing. The saved haptics switch is the game's business, not this class's. Main thread.
class Haptics {
public:
  static Haptics& Get();
  // Registers the main-loop hooks: at start-up the first game controller serves (nothing
  // when headless); at shutdown it is closed.
  static void Install();

  // Light (0, 0x3000, 20 ms), medium (0x5000, 0x5000, 40 ms), heavy (0xC000, 0x6000, 80 ms).
  static Rumble PresetRumble(HapticPreset preset);

  void Play(HapticPreset preset);
  // Null: presets do nothing.
  void SetBackend(std::unique_ptr<HapticsBackend> backend) { _backend = std::move(backend); }
  HapticsBackend* Backend() const { return _backend.get(); }
  // The first connected game controller (HapticsController).
  void UseControllers();

private:
  std::unique_ptr<HapticsBackend> _backend;
};

}  // namespace mf
