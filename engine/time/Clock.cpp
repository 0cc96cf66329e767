#include "engine/time/Clock.hpp"

#include <algorithm>

namespace mf {

void Time::Advance(double realSeconds, double restedSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  // A frame that took very long (a debugger, a swapped-out window) must not make the
  // game jump ahead: cap the game step, as the player saw nothing of that time.
  restedSeconds = std::clamp(restedSeconds, 0.0, realSeconds);
  double gameStep = _paused ? 0.0 : std::min(realSeconds, 0.1 + restedSeconds);
  _realTime += realSeconds;
  _gameTime += gameStep;
  _presentationTime += gameStep * static_cast<double>(_presentationSpeed);
  _realDeltaTime = static_cast<float>(realSeconds - restedSeconds);
  _deltaTime = static_cast<float>(gameStep - std::min(gameStep, restedSeconds));
  ++_frameCount;
}

void Time::Reset() {
  _gameTime = _realTime = _presentationTime = 0;
  _deltaTime = _realDeltaTime = 0;
  _frameCount = 0;
  _paused = false;
  _presentationSpeed = 1.f;
}

}  // namespace mf
