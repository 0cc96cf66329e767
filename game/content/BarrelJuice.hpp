#pragma once

#include "engine/tween/AnimationCurve.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;
class EffectData;

// Tuning of barrels.
class BarrelJuice {
public:
  // read by no operation
  float BarrelBounceBeforeDeathDuration() const { return _barrelBounceBeforeDeathDuration; }
  // read by no operation
  const mf::AnimationCurve& BarrelBounceBeforeDeathCurve() const { return _barrelBounceBeforeDeathCurve; }
  // read by no operation
  const EffectData* BarrelNonLethalDamageVfx() const { return _barrelNonLethalDamageVfx; }
  const EffectData* BarrelDeathVfx() const { return _barrelDeathVfx; }

  static BarrelJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _barrelBounceBeforeDeathDuration = 0.f;
  mf::AnimationCurve _barrelBounceBeforeDeathCurve = {};
  const EffectData* _barrelNonLethalDamageVfx = nullptr;
  const EffectData* _barrelDeathVfx = nullptr;
};

}  // namespace mf
