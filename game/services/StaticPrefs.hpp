#pragma once

namespace mf {

// Process-wide flags that are not saved between runs.
struct StaticPrefs {
  // Set once the start-up loading screen has finished hiding; the sound manager waits for it.
  static inline bool LoadingComplete = false;
};

}  // namespace mf
