#pragma once
#include <cstdint>

namespace mf {

// Who holds the field's controls. Each owner takes and releases its own lock; the field
// takes taps only while none is held, so one owner's release never frees another's.
enum class ControlsLock : uint8_t { Level = 1, Settings = 2, Booster = 4, Tutorial = 8 };

}  // namespace mf
