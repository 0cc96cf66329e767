/*
 * Runs the life of one tween from its elapsed time. GoTo waits out the delay, calls Begin once,
 * then Apply until the duration is reached, when Finish writes the end state. Kill takes the same
 * finishing path or stops at once. User callbacks may kill the tween along the way, so _active is
 * read again before going on.
 */
#include "engine/tween/TweenCore.hpp"

#include <algorithm>
#include <cmath>

namespace mf::detail {

namespace {
// Durations and delays from content or code: negative or not a number means none.
float Seconds(float s) { return s > 0 && std::isfinite(s) ? s : 0.f; }
}  // namespace

void TweenCore::SetDuration(float seconds) { _duration = Seconds(seconds); }
void TweenCore::SetDelay(float seconds) { _delay = Seconds(seconds); }

void TweenCore::SetCurve(AnimationCurve curve) {
  _curve = std::make_shared<const AnimationCurve>(std::move(curve));
}

float TweenCore::EasedProgress(float position) const {
  float duration = Duration();
  float t = duration > 0 ? std::clamp(position / duration, 0.f, 1.f) : 1.f;
  if (_curve) {
    // The curve is stretched over the whole duration: with a last key at 2, progress 0.5 reads the
    // curve at 1.
    float span = _curve->LastTime();
    return _curve->Evaluate(span > 0 ? t * span : t);
  }
  return Evaluate(_ease, t);
}

bool TweenCore::IsAncestorOrSelf(const TweenCore* other) const {
  for (const TweenCore* c = this; c; c = c->_parent)
    if (c == other) return true;
  return false;
}

void TweenCore::GoTo(float elapsed) {
  if (!_active) return;
  if (LinkBroken()) {
    _active = false;
    OnKilled();
    return;
  }
  _elapsed = std::isfinite(elapsed) ? std::max(elapsed, 0.f) : _elapsed;
  if (_elapsed < _delay) return;
  if (!_started) {
    _started = true;
    Begin();
    if (!_active) return;
  }
  float position = _elapsed - _delay;
  if (position >= Duration()) {
    Finish();
    return;
  }
  Apply(position);
  if (_active && _onUpdate) _onUpdate();
}

void TweenCore::Finish() {
  ApplyEnd();
  if (!_active) return;  // a callback inside a sequence killed it
  if (_onUpdate) _onUpdate();
  if (!_active) return;
  // Cleared before the complete callback, so a Kill or Complete made inside that callback returns
  // at once instead of finishing twice.
  _active = false;
  if (_onComplete) {
    auto onComplete = std::move(_onComplete);  // runs once; may drop the last handle to us
    _onComplete = nullptr;
    onComplete();
  }
}

void TweenCore::Kill(bool complete) {
  if (!_active) return;
  if (complete && !LinkBroken()) {
    if (!_started) {
      _started = true;
      Begin();
      if (!_active) return;
    }
    _elapsed = std::max(_elapsed, Span());
    Finish();
    return;
  }
  _active = false;
  OnKilled();
}

void TweenCore::Release() {
  _onUpdate = nullptr;
  _onComplete = nullptr;
  _curve.reset();
}

}  // namespace mf::detail
