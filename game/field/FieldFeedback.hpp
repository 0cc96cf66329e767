#pragma once
#include <functional>

namespace mf {

class Component;
class SoundProfile;

enum class HapticKind { Light, Medium, Heavy };

// Sounds and haptics the field asks for. The audio and game-manager layers plug in here
// when they exist; until then (and in headless runs) the calls do nothing.
class FieldFeedback {
public:
  // AudioManager.Play(owner, profile).
  static inline std::function<void(const Component& owner, const SoundProfile* profile)> PlaySoundHook;
  // GameManager.PlayHaptic(kind), which respects the saved haptics switch.
  static inline std::function<void(HapticKind kind)> PlayHapticHook;

  static void PlaySound(const Component& owner, const SoundProfile* profile) {
    if (PlaySoundHook && profile) PlaySoundHook(owner, profile);
  }
  static void PlayHaptic(HapticKind kind) {
    if (PlayHapticHook) PlayHapticHook(kind);
  }
};

}  // namespace mf
