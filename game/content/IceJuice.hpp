/*
 * Carries how an ice cover reacts to a non-lethal hit and to its death, filled by FromJson and
 * read through const getters.
 */
#pragma once

#include "engine/tween/AnimationCurve.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;
class EffectData;

// Tuning of ice covers.
class IceJuice {
public:
  float IceBounceBeforeDeathDuration() const { return _iceBounceBeforeDeathDuration; }
  const mf::AnimationCurve& IceBounceBeforeDeathCurve() const { return _iceBounceBeforeDeathCurve; }
  const EffectData* IceNonLethalDamageVfx() const { return _iceNonLethalDamageVfx; }
  const EffectData* IceDeathVfx() const { return _iceDeathVfx; }

  static IceJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _iceBounceBeforeDeathDuration = 0.f;
  mf::AnimationCurve _iceBounceBeforeDeathCurve;
  // Not owned: both pointers refer to effects handed out by the database, and stay null in a
  // default-constructed object.
  const EffectData* _iceNonLethalDamageVfx = nullptr;
  const EffectData* _iceDeathVfx = nullptr;
};

}  // namespace mf
