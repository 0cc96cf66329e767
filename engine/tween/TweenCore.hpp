#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Ease.hpp"

namespace mf::detail {

// The shared state behind a Tween or Sequence handle. Everything is driven by GoTo with
// the time since the tween began (its delay included), so a sequence can place its
// children anywhere on its own timeline. Game code uses the handles, never this.
class TweenCore {
public:
  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  // [SECTION] Driving
  void GoTo(float elapsed);
  void Advance(float delta) { GoTo(_elapsed + delta); }
  // Stops where it is; with `complete`, jumps to the end and calls the complete callback.
  void Kill(bool complete);
  // Drops callbacks and targets so that captured objects are freed once the tween ended.
  virtual void Release();

  // [SECTION] State
  bool Active() const { return _active; }
  bool Started() const { return _started; }
  float Elapsed() const { return _elapsed; }
  float Delay() const { return _delay; }
  virtual float Duration() const { return _duration; }
  float Span() const { return _delay + Duration(); }
  bool RealTime() const { return _realTime; }
  TweenCore* Parent() const { return _parent; }
  bool IsAncestorOrSelf(const TweenCore* other) const;

  // [SECTION] Settings
  void SetDuration(float seconds);
  void SetDelay(float seconds);
  void SetEase(Ease ease) { _ease = ease; _curve.reset(); }
  void SetCurve(AnimationCurve curve);
  void SetRealTime(bool realTime) { _realTime = realTime; }
  void SetOnUpdate(std::function<void()> f) { _onUpdate = std::move(f); }
  void SetOnComplete(std::function<void()> f) { _onComplete = std::move(f); }
  void SetLink(std::shared_ptr<Life> life) { _link = std::move(life); }
  // The object whose properties the tween writes: never replaced by SetLink.
  void SetTarget(std::shared_ptr<Life> life) { _target = std::move(life); }
  void SetParent(TweenCore* parent) { _parent = parent; }

  // Eased progress of a position within the duration, through the easing or the curve.
  float EasedProgress(float position) const;

protected:
  // Once, when the delay has passed: capture start values here.
  virtual void Begin() {}
  // 0 <= position < Duration().
  virtual void Apply(float position) = 0;
  // The final state, written once when the tween completes.
  virtual void ApplyEnd() = 0;
  // Killed without completion.
  virtual void OnKilled() {}

  bool LinkBroken() const {
    return (_link && !_link->Alive) || (_target && !_target->Alive);
  }

private:
  void Finish();

  float _duration = 0;
  float _delay = 0;
  float _elapsed = 0;
  bool _active = true;
  bool _started = false;
  bool _realTime = false;
  Ease _ease = DefaultEase;
  std::shared_ptr<const AnimationCurve> _curve;
  std::function<void()> _onUpdate;
  std::function<void()> _onComplete;
  std::shared_ptr<Life> _link;
  std::shared_ptr<Life> _target;
  TweenCore* _parent = nullptr;  // the sequence that owns it, which outlives it
};

}  // namespace mf::detail
