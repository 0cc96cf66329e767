#pragma once
#include <cstdint>

namespace mf {

// The frame clocks of the running program. Game time stops while the window has lost
// focus; real time never stops. In headless runs both advance by a fixed step.
class Time {
public:
  static double GameTime() { return _gameTime; }
  static double RealTime() { return _realTime; }
  static float DeltaTime() { return _deltaTime; }
  static float RealDeltaTime() { return _realDeltaTime; }
  static int64_t FrameCount() { return _frameCount; }
  static bool Paused() { return _paused; }

  // Main loop only: advance both clocks by the real time that passed this frame.
  static void Advance(double realSeconds);
  static void SetPaused(bool paused) { _paused = paused; }
  static void Reset();  // tests and new runs start at zero

private:
  static inline double _gameTime = 0;
  static inline double _realTime = 0;
  static inline float _deltaTime = 0;
  static inline float _realDeltaTime = 0;
  static inline int64_t _frameCount = 0;
  static inline bool _paused = false;
};

}  // namespace mf
