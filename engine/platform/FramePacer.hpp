#pragma once
#include <functional>
#include <limits>

namespace mf {

// How soon the picture changes, so that a window whose game stands still stops drawing.
// After each update the main loop asks what moves: running tweens, animation players that
// still move, the sources added here (particles), the scheduler's waits and what the game
// reported during the frame. Full motion is drawn at the loop's frame rate, ambient motion
// (idle decoration) at its ambient rate; when nothing moves the loop draws nothing and waits
// for input until the next thing due. Reports are forgotten after each frame.
class FramePacer {
public:
  enum class Pace { Still, Ambient, Full };
  static constexpr double Never = std::numeric_limits<double>::infinity();

  // What one frame found; sources add to it.
  struct Motion {
    Pace Level = Pace::Still;
    double WakeInGame = Never;  // game seconds until something polled comes due
    double WakeInReal = Never;  // real seconds, likewise
    void Raise(Pace pace) {
      if (pace > Level) Level = pace;
    }
    void WakeIn(double gameSeconds) {
      if (gameSeconds < WakeInGame) WakeInGame = gameSeconds < 0 ? 0 : gameSeconds;
    }
    void WakeInRealTime(double realSeconds) {
      if (realSeconds < WakeInReal) WakeInReal = realSeconds < 0 ? 0 : realSeconds;
    }
  };
  using Source = std::function<void(Motion&)>;

  // [SECTION] Reports of this frame (game code, any stage before the drawing)
  // Something on screen changes this frame without a tween, clip or particle: draw it.
  static void RequestFrame();
  // Idle decoration moves: the ambient rate is enough for it.
  static void RequestAmbientFrame();
  // A timer polled every frame comes due in so many game seconds (or real seconds).
  static void WakeIn(double gameSeconds);
  static void WakeInRealTime(double realSeconds);

  // A motion source asked every frame (a layer the pacer cannot see, like particles).
  static int AddSource(Source source);
  static void RemoveSource(int id);

  // [SECTION] The loop's side
  // What moves after this frame's update, the reports included; clears the reports.
  static Motion Measure();
  // Forgets this frame's reports (tests, a new run); sources stay with their owners.
  static void Reset();
};

}  // namespace mf
