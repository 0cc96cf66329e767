#pragma once
#include <functional>

#include "game/audio/SoundService.hpp"
#include "game/services/Services.hpp"

namespace mf {

class Component;
class SoundProfile;

// Sounds and haptics the field asks for: sounds go to the connected sound service, haptics to
// the connected haptics service.
class FieldFeedback {
public:
  static void PlaySound(const Component& owner, const SoundProfile* profile) {
    SoundService::Get().Play(owner, profile);
  }
  static void PlayHaptic(HapticKind kind) { Services::Haptics.Get().Play(kind); }
};

}  // namespace mf
