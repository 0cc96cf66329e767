#pragma once
#include <cstdint>

namespace mf {

// One rumble: motor strengths (0..0xFFFF) and how long it lasts. A new rumble replaces the
// one still running.
struct Rumble {
  uint16_t Low = 0;   // the heavy, low-frequency motor
  uint16_t High = 0;  // the light, high-frequency motor
  uint32_t Milliseconds = 0;
  bool operator==(const Rumble&) const = default;
};

// Where haptic presets end up: a game controller, a recording (tests), or nowhere.
class HapticsBackend {
public:
  virtual ~HapticsBackend() = default;
  virtual const char* Name() const = 0;
  virtual void Play(const Rumble& rumble) = 0;
};

}  // namespace mf
