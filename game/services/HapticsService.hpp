#pragma once
#include "game/services/NotConnected.hpp"

namespace mf {

enum class HapticKind { Light, Medium, Heavy };

// Haptic feedback the field and the screens ask for; the game manager plays it, respecting
// the saved haptics switch.
class HapticsService {
public:
  virtual ~HapticsService() = default;
  virtual void Play(HapticKind kind) = 0;
};

class NullHaptics : public HapticsService {
public:
  void Play(HapticKind) override { _note.Say(); }

private:
  NotConnected _note{"haptics: no game manager connected; haptic feedback is off"};
};

}  // namespace mf
