/*
 * Supplies the concrete tweens: a value blended between two ends, and an offset that swings around
 * a start value and comes back to it. The public functions wrap a property in a getter and setter
 * or pick an offset kind, then pass through Start, which sets the duration and registers the core
 * with the TweenManager. Once the delay has passed, Begin captures the start value, Apply writes
 * each position and ApplyEnd the last. Transform tweens hold a bare reference or pointer, so they
 * depend on the target link to the owner's life token.
 */
#include "engine/tween/Tweens.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/tween/TweenCore.hpp"
#include "engine/tween/TweenManager.hpp"

namespace mf {

namespace {

constexpr float TwoPi = 6.28318530717959f;

// [SECTION] Plain values

template <class T>
T Blend(const T& a, const T& b, float t) {
  return a * (1.f - t) + b * t;  // exact at t = 0 and t = 1
}
// Chosen over the template for quaternions: a weighted sum would not keep unit length. slerp takes
// the shorter way round.
glm::quat Blend(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }

// One value moved from _from to _to through a setter. With a getter, Begin replaces _from by the
// value the property has once the delay is over; without one, the given start stays.
template <class T>
class ValueTween final : public detail::TweenCore {
public:
  ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, const T& from, const T& to)
      : _getter(std::move(getter)), _setter(std::move(setter)), _from(from), _to(to) {}

  // The getter and setter may hold captured objects, which a handle kept by game code would
  // otherwise keep alive after the end.
  void Release() override {
    TweenCore::Release();
    _getter = nullptr;
    _setter = nullptr;
  }

protected:
  void Begin() override {
    if (_getter) _from = _getter();
  }
  void Apply(float position) override {
    if (_setter) _setter(Blend(_from, _to, EasedProgress(position)));
  }
  void ApplyEnd() override {
    // A curve need not end at 1: one that ends at 0 leaves the value back at _from, one that ends
    // at 0.5 leaves it halfway. At exactly 1, _to is written as given, with no rounding from the
    // blend.
    float t = EasedProgress(Duration());
    if (_setter) _setter(t == 1.f ? _to : Blend(_from, _to, t));
  }

private:
  std::function<T()> _getter;  // empty when the start value was given
  std::function<void(const T&)> _setter;
  T _from;
  T _to;
};

// The manager and the returned handle share the core, so throwing the handle away does not stop
// the tween.
template <class T>
Tween Start(std::shared_ptr<detail::TweenCore> core, float duration) {
  core->SetDuration(duration);
  TweenManager::Get().Add(core);
  return Tween(std::move(core));
}

// Without a getter the start equals the end, so the setter is in effect given the end value from
// the first update on.
template <class T>
Tween MakeTo(std::function<T()> getter, std::function<void(const T&)> setter, const T& end, float duration) {
  T start = getter ? getter() : end;  // replaced by the value read when the tween begins
  return Start<T>(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), start, end), duration);
}

template <class T>
Tween MakeFromTo(const T& from, const T& to, float duration, std::function<void(const T&)> setter) {
  return Start<T>(std::make_shared<ValueTween<T>>(nullptr, std::move(setter), from, to), duration);
}

// The functions passed in capture the Transform by reference, so the target has to be set before
// the first step. GoTo and Kill test it before they reach Begin, Apply or ApplyEnd. SetLink writes
// another field and cannot take this protection away.
template <class T>
Tween OnTransform(Transform& t, std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                  float duration) {
  Tween tween = MakeTo<T>(std::move(getter), std::move(setter), end, duration);
  tween.Core()->SetTarget(t.Owner().LifeToken());
  return tween;
}

// glm builds the quaternion from angles in radians about x, y and z.
glm::quat FromEuler(const glm::vec3& degrees) { return glm::quat(glm::radians(degrees)); }

// [SECTION] Punches and shakes: an offset from the start value, zero at both ends.

enum class OffsetKind { LocalPosition, LocalScale, LocalRotation };

// Each write starts from the value captured in Begin, not from the current one, so rounding does
// not build up and a zero offset restores the property. It also means that two offset tweens on
// the same property do not add up: the one stepped later wins.
class OffsetTween : public detail::TweenCore {
public:
  OffsetTween(Transform& t, OffsetKind kind) : _transform(&t), _kind(kind) { SetEase(Ease::Linear); }

protected:
  // Offset at progress p in [0, 1]; must be zero at p = 1.
  virtual glm::vec3 Offset(float p) const = 0;

  void Begin() override {
    _startVector = _kind == OffsetKind::LocalScale ? _transform->LocalScale() : _transform->LocalPosition();
    _startRotation = _transform->LocalRotation();
  }
  void Apply(float position) override { Write(Offset(EasedProgress(position))); }
  // Bypasses both the easing and Offset, so the last write is the start value whatever curve was
  // set.
  void ApplyEnd() override { Write(glm::vec3(0)); }

private:
  void Write(const glm::vec3& offset) {
    switch (_kind) {
      case OffsetKind::LocalPosition: _transform->SetLocalPosition(_startVector + offset); break;
      case OffsetKind::LocalScale: _transform->SetLocalScale(_startVector + offset); break;
      // Multiplied on the right, so the offset turns about the object's own axes as they were at
      // the start, not the parent's.
      case OffsetKind::LocalRotation: _transform->SetLocalRotation(_startRotation * FromEuler(offset)); break;
    }
  }

  Transform* _transform;  // safe: the tween dies with the transform's object (target link)
  OffsetKind _kind;
  glm::vec3 _startVector{0};
  glm::quat _startRotation{1, 0, 0, 0};
};

class PunchTween final : public OffsetTween {
public:
  // Vibrato counts swings per second: 10 over 0.4 seconds gives 4 swings, while 10 over 0.05
  // seconds would give half a swing and is raised to 1. The number need not be whole, because the
  // fade in Offset reaches zero at the end anyway. An elasticity that is not finite counts as 1.
  PunchTween(Transform& t, OffsetKind kind, const glm::vec3& punch, float duration, int vibrato, float elasticity)
      : OffsetTween(t, kind),
        _punch(punch),
        _swings(std::max(1.f, static_cast<float>(vibrato) * std::max(duration, 0.f))),
        _elasticity(std::isfinite(elasticity) ? std::clamp(elasticity, 0.f, 1.f) : 1.f) {}

protected:
  // A sine that fades linearly, with its backward half scaled by the elasticity. With 4 swings and
  // elasticity 0.5, the first peak at p = 1/16 is 0.9375 of the punch; the first backward peak at
  // p = 3/16 is 0.8125 * 0.5, about 0.41 of it, the other way.
  glm::vec3 Offset(float p) const override {
    float wave = std::sin(TwoPi * _swings * p);
    if (wave < 0) wave *= _elasticity;
    return _punch * ((1 - p) * wave);
  }

private:
  glm::vec3 _punch;
  float _swings;
  float _elasticity;
};

// Drawn through the public RandomValue, so a source set with SetRandomSource drives the shakes
// too, with its values already clamped.
float RandomRange(float a, float b) { return a + (b - a) * Tweens::RandomValue(); }

// Travels in straight lines between random knots spaced evenly over the progress. Each knot points
// roughly opposite to the one before, which makes the back and forth.
class ShakeTween final : public OffsetTween {
public:
  // Vibrato times duration gives the number of segments: 10 over 0.5 seconds makes 5. At least 2
  // are needed, or there would be no knot between the two resting ends. The limit on the duration
  // keeps the knot list from growing with a huge one.
  ShakeTween(Transform& t, OffsetKind kind, float duration, const glm::vec3& strength, int vibrato,
             float randomness, bool fadeOut)
      : OffsetTween(t, kind),
        _strength(strength),
        _segments(std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(vibrato, 0)) *
                                                            std::clamp(duration, 0.f, 1000.f))))),
        _randomness(std::isfinite(randomness) ? std::clamp(randomness, 0.f, 180.f) : 90.f),
        _fadeOut(fadeOut) {}

protected:
  // The knots are drawn when the shake begins, so two shakes started together differ.
  void Begin() override {
    OffsetTween::Begin();
    // One knot more than segments. The loop fills only the inner ones, so the first and last stay
    // zero and the shake starts and ends at rest.
    _knots.assign(static_cast<size_t>(_segments) + 1, glm::vec3(0));
    glm::vec3 direction = RandomDirection();
    for (int k = 1; k < _segments; ++k) {
      // With 5 segments the fading amplitudes are 0.8, 0.6, 0.4 and 0.2.
      float amplitude = _fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(_segments) : 1.f;
      // Multiplied per component, so an axis with zero strength stays still. The direction itself
      // is kept unscaled for the next turn.
      _knots[static_cast<size_t>(k)] = _strength * direction * amplitude;
      direction = NextDirection(direction);
    }
  }

  glm::vec3 Offset(float p) const override {
    if (_knots.empty()) return glm::vec3(0);
    // With 5 segments, p = 0.5 gives x = 2.5: halfway between knots 2 and 3.
    float x = std::clamp(p, 0.f, 1.f) * static_cast<float>(_segments);
    // At p = 1, x equals _segments; the limit keeps k + 1 inside the list and f = 1 then picks the
    // last knot.
    int k = std::min(static_cast<int>(x), _segments - 1);
    float f = x - static_cast<float>(k);
    return Blend(_knots[static_cast<size_t>(k)], _knots[static_cast<size_t>(k) + 1], f);
  }

private:
  bool Axis(int i) const { return _strength[i] != 0.f; }
  int AxisCount() const { return int(Axis(0)) + int(Axis(1)) + int(Axis(2)); }

  // A unit vector in the axes that shake (all three when none does).
  glm::vec3 RandomDirection() const {
    bool any = AxisCount() > 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
      glm::vec3 v(0);
      for (int i = 0; i < 3; ++i)
        if (!any || Axis(i)) v[i] = RandomRange(-1, 1);
      float len = glm::length(v);
      // Points outside the unit ball are dropped so that the corners of the cube are not favoured,
      // and points near zero because they cannot be normalized reliably.
      if (len > 1e-3f && len <= 1.f) return v / len;
    }
    // Reached when all attempts fail, as with a source that always returns 0.5 and so gives a zero
    // vector each time. The first shaking axis is used then.
    for (int i = 0; i < 3; ++i)
      if (Axis(i)) return glm::vec3(i == 0, i == 1, i == 2);
    return {1, 0, 0};
  }

  // Back the way it came, turned by up to `_randomness` degrees within the shaking axes.
  glm::vec3 NextDirection(const glm::vec3& direction) const {
    glm::vec3 back = -direction;
    float angle = glm::radians(RandomRange(-_randomness, _randomness));
    glm::vec3 axis(0);
    int count = AxisCount();
    // With two shaking axes the turn is about the third, which keeps the direction in their plane:
    // strength (1, 1, 0) turns about z. With a single axis there is no room to turn, so the
    // direction only flips.
    if (count == 2) {
      for (int i = 0; i < 3; ++i)
        if (!Axis(i)) axis[i] = 1;
    } else if (count != 1) {
      // The cross product gives an axis at right angles to the way back, but is zero when the
      // random direction is parallel to it, hence the retries. If none works, the plain reversal
      // is used.
      for (int attempt = 0; attempt < 8 && glm::length(axis) < 1e-3f; ++attempt)
        axis = glm::cross(back, RandomDirection());
      if (glm::length(axis) < 1e-3f) return back;
      axis = glm::normalize(axis);
    } else {
      return back;
    }
    // Each direction is made from the one before, so normalizing keeps rounding from adding up
    // over many knots.
    return glm::normalize(glm::angleAxis(angle, axis) * back);
  }

  glm::vec3 _strength;
  int _segments;
  float _randomness;
  bool _fadeOut;
  std::vector<glm::vec3> _knots;
};

// The duration must be the one given to the core's constructor, since swings and segments were
// worked out from it.
Tween StartOffset(std::shared_ptr<OffsetTween> core, Transform& t, float duration) {
  core->SetTarget(t.Owner().LifeToken());
  return Start<glm::vec3>(std::move(core), duration);
}

// [SECTION] Randomness

float DefaultRandom() {
  // The seed is fixed and the generator is shared by all callers, so the same order of draws gives
  // the same numbers in each run.
  static std::minstd_rand generator(20240611u);
  // The generator's smallest value maps to 0 and its largest to 1, both included.
  return static_cast<float>(generator() - std::minstd_rand::min()) /
         static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

// A static inside the function is built on first use, so it is ready even for a call made during
// static initialization.
std::function<float()>& RandomSource() {
  static std::function<float()> source = DefaultRandom;
  return source;
}

}  // namespace

// [SECTION] Transform shortcuts

Tween Tweens::Move(Transform& t, const glm::vec3& worldPosition, float duration) {
  return OnTransform<glm::vec3>(
      t, [&t] { return t.Position(); }, [&t](const glm::vec3& v) { t.SetPosition(v); }, worldPosition, duration);
}

Tween Tweens::LocalMove(Transform& t, const glm::vec3& localPosition, float duration) {
  return OnTransform<glm::vec3>(
      t, [&t] { return t.LocalPosition(); }, [&t](const glm::vec3& v) { t.SetLocalPosition(v); }, localPosition,
      duration);
}

Tween Tweens::Scale(Transform& t, const glm::vec3& localScale, float duration) {
  return OnTransform<glm::vec3>(
      t, [&t] { return t.LocalScale(); }, [&t](const glm::vec3& v) { t.SetLocalScale(v); }, localScale, duration);
}

Tween Tweens::Scale(Transform& t, float uniformScale, float duration) {
  return Scale(t, glm::vec3(uniformScale), duration);
}

Tween Tweens::Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  // Euler mode blends the angles as plain numbers, so going from 0 to 270 degrees passes through
  // 135 and 0 to 360 is a full turn. The quaternion path takes the shorter way: the same 270
  // becomes 90 degrees backwards, and 360 no visible turn.
  if (mode == RotateMode::Euler)
    return OnTransform<glm::vec3>(
        t, [&t] { return t.EulerAngles(); }, [&t](const glm::vec3& v) { t.SetEulerAngles(v); }, eulerDegrees,
        duration);
  return Rotate(t, FromEuler(eulerDegrees), duration);
}

Tween Tweens::Rotate(Transform& t, const glm::quat& rotation, float duration) {
  return OnTransform<glm::quat>(
      t, [&t] { return t.Rotation(); }, [&t](const glm::quat& q) { t.SetRotation(q); }, rotation, duration);
}

Tween Tweens::LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  if (mode == RotateMode::Euler)
    return OnTransform<glm::vec3>(
        t, [&t] { return t.LocalEulerAngles(); }, [&t](const glm::vec3& v) { t.SetLocalEulerAngles(v); },
        eulerDegrees, duration);
  return LocalRotate(t, FromEuler(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Transform& t, const glm::quat& rotation, float duration) {
  return OnTransform<glm::quat>(
      t, [&t] { return t.LocalRotation(); }, [&t](const glm::quat& q) { t.SetLocalRotation(q); }, rotation,
      duration);
}

// [SECTION] Punches and shakes

Tween Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  return StartOffset(std::make_shared<PunchTween>(t, OffsetKind::LocalPosition, punch, duration, vibrato, elasticity),
                     t, duration);
}

Tween Tweens::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  return StartOffset(std::make_shared<PunchTween>(t, OffsetKind::LocalScale, punch, duration, vibrato, elasticity),
                     t, duration);
}

Tween Tweens::PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato,
                            float elasticity) {
  return StartOffset(
      std::make_shared<PunchTween>(t, OffsetKind::LocalRotation, punchDegrees, duration, vibrato, elasticity), t,
      duration);
}

Tween Tweens::ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
  return StartOffset(std::make_shared<ShakeTween>(t, OffsetKind::LocalPosition, duration, strength, vibrato,
                                                  randomness, fadeOut),
                     t, duration);
}

// The strength is in degrees for each axis; Write converts the offset to a quaternion on every
// update.
Tween Tweens::ShakeRotation(Transform& t, float duration, const glm::vec3& strengthDegrees, int vibrato,
                            float randomness, bool fadeOut) {
  return StartOffset(std::make_shared<ShakeTween>(t, OffsetKind::LocalRotation, duration, strengthDegrees, vibrato,
                                                  randomness, fadeOut),
                     t, duration);
}

// [SECTION] Plain values

Tween Tweens::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  std::function<void(const float&)> write;
  // Wrapped only when set: a lambda around an empty setter would itself count as set, pass the
  // check in ValueTween and throw when called.
  if (setter) write = [setter = std::move(setter)](const float& v) { setter(v); };
  return MakeTo<float>(std::move(getter), std::move(write), end, duration);
}
Tween Tweens::ToVec2(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                     const glm::vec2& end, float duration) {
  return MakeTo<glm::vec2>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::ToVec3(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                     const glm::vec3& end, float duration) {
  return MakeTo<glm::vec3>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::ToVec4(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                     const glm::vec4& end, float duration) {
  return MakeTo<glm::vec4>(std::move(getter), std::move(setter), end, duration);
}
// Blends by slerp, so both the getter and the end should give unit quaternions.
Tween Tweens::ToQuat(std::function<glm::quat()> getter, std::function<void(const glm::quat&)> setter,
                     const glm::quat& end, float duration) {
  return MakeTo<glm::quat>(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  std::function<void(const float&)> write;
  // With an empty onUpdate the tween writes nothing but still runs its time and calls its
  // callbacks.
  if (onUpdate) write = [onUpdate = std::move(onUpdate)](const float& v) { onUpdate(v); };
  return MakeFromTo<float>(from, to, duration, std::move(write));
}
Tween Tweens::Value(const glm::vec2& from, const glm::vec2& to, float duration,
                    std::function<void(const glm::vec2&)> onUpdate) {
  return MakeFromTo<glm::vec2>(from, to, duration, std::move(onUpdate));
}
Tween Tweens::Value(const glm::vec3& from, const glm::vec3& to, float duration,
                    std::function<void(const glm::vec3&)> onUpdate) {
  return MakeFromTo<glm::vec3>(from, to, duration, std::move(onUpdate));
}
Tween Tweens::Value(const glm::vec4& from, const glm::vec4& to, float duration,
                    std::function<void(const glm::vec4&)> onUpdate) {
  return MakeFromTo<glm::vec4>(from, to, duration, std::move(onUpdate));
}

// [SECTION] Randomness

void Tweens::SetRandomSource(std::function<float()> uniform01) {
  // An empty function brings the default back; its generator goes on from where it stopped and is
  // not seeded again.
  RandomSource() = uniform01 ? std::move(uniform01) : std::function<float()>(DefaultRandom);
}

float Tweens::RandomValue() {
  float v = RandomSource()();
  // The clamp would let a NaN through into the shake knots, so a value that is not finite becomes
  // the middle of the range.
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.5f;
}

}  // namespace mf
