#pragma once
#include <cstdint>

namespace mf {

// Who holds the field's controls. Each owner takes and releases its own lock; the field
// takes taps only while none is held, so one owner's release never frees another's.
// Booster is the panel's (a booster chosen, the hammer or the coin on its way); BoosterFlow the
// field's own, held while a booster's effect and refill run.
enum class ControlsLock : uint8_t { Level = 1, Settings = 2, Booster = 4, Tutorial = 8, BoosterFlow = 16 };

}  // namespace mf
