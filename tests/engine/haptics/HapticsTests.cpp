/*
 * Checks which rumbles the presets produce by swapping in a backend that records them, and that
 * Play can be called with no backend or no controller.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.hpp"
#include "engine/platform/HapticsController.hpp"
#include "engine/platform/HapticsRecorder.hpp"

using namespace mf;

TEST(Haptics, PresetsReachTheBackendAsTheirRumbles) {
  auto recorder = std::make_unique<HapticsRecorder>();
  // Taken before the move: SetBackend receives the pointer, and this reference is the way left to
  // read what was played.
  HapticsRecorder& played = *recorder;
  Haptics::Get().SetBackend(std::move(recorder));
  Haptics::Get().Play(HapticPreset::LightImpact);
  Haptics::Get().Play(HapticPreset::MediumImpact);
  Haptics::Get().Play(HapticPreset::HeavyImpact);
  const std::vector<Rumble> expected = {{0x0000, 0x3000, 20}, {0x5000, 0x5000, 40}, {0xC000, 0x6000, 80}};
  EXPECT_EQ(played.Played(), expected);
  Haptics::Get().SetBackend(nullptr);
  Haptics::Get().Play(HapticPreset::HeavyImpact);  // no backend: nothing happens
}

TEST(Haptics, ControllerBackendWithoutControllerDoesNothing) {
  HapticsController controller;  // the test machine has no game controller
  EXPECT_FALSE(controller.HasController());
  controller.Play(Haptics::PresetRumble(HapticPreset::HeavyImpact));
}
