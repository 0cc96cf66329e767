/*
 * Keeps the timings, curve and effect for coins that break or escape. FromJson fills a record once
 * and the getters expose it read-only.
 */
#pragma once

#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Ease.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;
class EffectData;

// Tuning of breakable and escapable coins.
class UniqueCoinsJuice {
public:
  float BounceBeforeDeathDuration() const { return _bounceBeforeDeathDuration; }
  const mf::AnimationCurve& BounceBeforeDeathCurve() const { return _bounceBeforeDeathCurve; }
  const EffectData* DeathVfx() const { return _deathVfx; }
  float EscapableCoinDownOffset() const { return _escapableCoinDownOffset; }
  float EscapableCoinOffsetDuration() const { return _escapableCoinOffsetDuration; }
  mf::Ease EscapableCoinOffsetEase() const { return _escapableCoinOffsetEase; }

  static UniqueCoinsJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _bounceBeforeDeathDuration = 0.f;
  mf::AnimationCurve _bounceBeforeDeathCurve;
  // Not owned. It is null only until FromJson stores the address of the effect.
  const EffectData* _deathVfx = nullptr;
  // This and the next two defaults take effect when a file omits the field, so changing them
  // alters such files' behaviour.
  float _escapableCoinDownOffset = 1.f;
  float _escapableCoinOffsetDuration = 0.3f;
  mf::Ease _escapableCoinOffsetEase = mf::Ease::InOutSine;
};

}  // namespace mf
