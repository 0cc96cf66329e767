/*
 * Describes how a lock shows damage and how it disappears: its counter's timing and text scale,
 * the bounce before death and the effect at death. Curves are stored by value, while the effect is
 * a pointer to a record held elsewhere.
 */
#pragma once

#include "engine/tween/AnimationCurve.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;
class EffectData;

// Tuning of locks.
class LockJuice {
public:
  // duration of the counter counting down, by damage
  const mf::AnimationCurve& LockHealthUpdateDurationCurve() const { return _lockHealthUpdateDurationCurve; }
  const mf::AnimationCurve& LockTextScaleCurve() const { return _lockTextScaleCurve; }
  float LockBounceBeforeDeathDuration() const { return _lockBounceBeforeDeathDuration; }
  const mf::AnimationCurve& LockBounceBeforeDeathCurve() const { return _lockBounceBeforeDeathCurve; }
  const EffectData* LockDeathVfx() const { return _lockDeathVfx; }

  static LockJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  mf::AnimationCurve _lockHealthUpdateDurationCurve;
  mf::AnimationCurve _lockTextScaleCurve;
  float _lockBounceBeforeDeathDuration = 0.f;
  mf::AnimationCurve _lockBounceBeforeDeathCurve;
  // Borrowed, not owned; null until FromJson has set it.
  const EffectData* _lockDeathVfx = nullptr;
};

}  // namespace mf
