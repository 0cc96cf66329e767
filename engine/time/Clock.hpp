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
  // `restedSeconds` of it the loop spent waiting while nothing moved: the clocks pass over
  // it (the game step may exceed its cap by that much, so timers keep real time), but the
  // frame's deltas leave it out, so what starts moving now starts from its beginning.
  static void Advance(double realSeconds, double restedSeconds = 0);
  static void SetPaused(bool paused) { _paused = paused; }
  static void Reset();  // tests and new runs start at zero (and at presentation speed 1)

  // How much faster than game time the presentation runs: game-time waits are this many
  // times shorter, tweens and animation clips advance this many times further per frame.
  // The game clock itself is never scaled. 1 unless a player setting says otherwise.
  static float PresentationSpeed() { return _presentationSpeed; }
  // Game time as the presentation sees it: advances PresentationSpeed times each game step.
  // End times of what the player watches are measured on it, so waiting for them with a
  // game-time delay (which shrinks by the same factor) meets them exactly.
  static double PresentationTime() { return _presentationTime; }
  static void SetPresentationSpeed(float speed) { _presentationSpeed = speed > 0.f ? speed : 1.f; }

private:
  static inline double _gameTime = 0;
  static inline double _realTime = 0;
  static inline float _deltaTime = 0;
  static inline float _realDeltaTime = 0;
  static inline int64_t _frameCount = 0;
  static inline bool _paused = false;
  static inline float _presentationSpeed = 1.f;
  static inline double _presentationTime = 0;
};

}  // namespace mf
