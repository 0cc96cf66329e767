#pragma once
#include <functional>

#include "game/audio/SoundService.hpp"

namespace mf {

class Component;
class SoundProfile;

enum class HapticKind { Light, Medium, Heavy };

// Sounds and haptics the field asks for: sounds go to the connected sound service; the
// game manager plugs the haptics in when it exists.
class FieldFeedback {
public:
  // GameManager.PlayHaptic(kind), which respects the saved haptics switch.
  static inline std::function<void(HapticKind kind)> PlayHapticHook;

  static void PlaySound(const Component& owner, const SoundProfile* profile) {
    SoundService::Get().Play(owner, profile);
  }
  static void PlayHaptic(HapticKind kind) {
    if (PlayHapticHook) PlayHapticHook(kind);
  }
};

}  // namespace mf
