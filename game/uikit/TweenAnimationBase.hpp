#pragma once
#include "engine/core/Component.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"

namespace mf {

// One small reusable show or hide animation of a screen element: it starts one tween.
// Design-time values must be set before the animation's object first comes alive (in a
// template builder, or before the object is activated), since set-up captures start values.
class TweenAnimationBase : public Component {
public:
  // The tween started by the most recent Play; empty before the first.
  virtual Tween ActiveAnimation() const = 0;
  // Starts the animation, stopping this animation's previous tween where it is.
  virtual void Play() = 0;

  void SetDuration(float seconds) { _duration = seconds; }
  void SetDelay(float seconds) { _delay = seconds; }
  void SetEase(Ease ease) { _ease = ease; }
  float Duration() const { return _duration; }
  float Delay() const { return _delay; }
  mf::Ease GetEase() const { return _ease; }

protected:
  // When the object first comes alive: captures the start values. Must not start tweens.
  void Awake() override { EnsureSetUp(); }
  // Runs the subclass's set-up once, at Awake or at the first Play, whichever comes first
  // (an element hidden while inactive plays before its children ever woke).
  void EnsureSetUp() {
    if (_setUp) return;
    _setUp = true;
    SetUp();
  }
  virtual void SetUp() {}
  // The common settings every animation tween carries: delay, easing, real time, and a
  // link that kills it with the animation's object.
  Tween& Configure(Tween& tween) const;

  float _duration = 0.3f;
  float _delay = 0.f;
  mf::Ease _ease = DefaultEase;

private:
  bool _setUp = false;
};

}  // namespace mf
