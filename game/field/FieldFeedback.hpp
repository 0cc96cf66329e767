#pragma once
#include <functional>

#include "game/services/Services.hpp"

namespace mf {

class Component;
class SoundProfile;

// Sounds and haptics the field asks for. The sound hook plays nothing while empty; haptics
// go to the connected haptics service.
class FieldFeedback {
public:
  // AudioManager.Play(owner, profile).
  static inline std::function<void(const Component& owner, const SoundProfile* profile)> PlaySoundHook;

  static void PlaySound(const Component& owner, const SoundProfile* profile) {
    if (PlaySoundHook && profile) PlaySoundHook(owner, profile);
  }
  static void PlayHaptic(HapticKind kind) { Services::Haptics.Get().Play(kind); }
};

}  // namespace mf
