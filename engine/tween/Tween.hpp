#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Ease.hpp"

namespace mf {

namespace detail {
class TweenCore;
}

// Handle of one tween: a property interpolated over a duration after a delay. Made by
// Tweens::...; cheap to copy; safe to use after the tween ended (IsActive() is then false
// and the setters do nothing useful). A default handle is empty and inactive.
//
//   _tween = Tweens::LocalMove(t, {0, 2, 0}, 0.4f).SetEase(Ease::OutBack).SetDelay(0.1f)
//                .OnComplete([this] { Land(); });
//
// The start value is read when the delay has passed, so a tween placed later in a sequence
// starts from wherever the earlier ones left the property.
class Tween {
public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

  // True until it completes or is killed (also while it waits for its delay).
  bool IsActive() const;
  // Stops where it is; the complete callback runs only with `complete` (which first jumps
  // to the end value).
  void Kill(bool complete = false);
  // Jumps to the end value, calls the update and complete callbacks, ends.
  void Complete() { Kill(true); }

  float Duration() const;  // without the delay
  float Delay() const;
  float Elapsed() const;   // seconds since it began, the delay included

  // [SECTION] Builder: each returns this handle
  Tween& SetEase(Ease ease);
  // Uses the curve as easing: progress t in [0, 1] is mapped onto [0, last key time].
  Tween& SetCurve(const AnimationCurve& curve);
  Tween& SetDelay(float seconds);
  // After the value was written, every update including the last one.
  Tween& OnUpdate(std::function<void()> callback);
  // Once, after the end value was written. Not called when the tween is killed.
  Tween& OnComplete(std::function<void()> callback);
  // Killed (without completion) once the object is destroyed.
  Tween& SetLink(const Object& object);
  // Real time runs while the game clock is paused; game time is the default.
  Tween& SetRealTime(bool realTime = true);

  const std::shared_ptr<detail::TweenCore>& Core() const { return _core; }
  bool operator==(const Tween& other) const { return _core == other._core; }

private:
  std::shared_ptr<detail::TweenCore> _core;
};

}  // namespace mf
