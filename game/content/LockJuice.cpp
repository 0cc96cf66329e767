/*
 * Reads the tuning of locks from JSON: three curves, a duration and a death effect, none of them
 * optional.
 */
#include "game/content/LockJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

LockJuice LockJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  LockJuice out;
  // CurveValue is given the child value itself, so a missing curve already fails in Child.
  out._lockHealthUpdateDurationCurve = db.CurveValue(r.Child("LockHealthUpdateDurationCurve"));
  out._lockTextScaleCurve = db.CurveValue(r.Child("LockTextScaleCurve"));
  out._lockBounceBeforeDeathDuration = r.Required<float>("LockBounceBeforeDeathDuration");
  out._lockBounceBeforeDeathCurve = db.CurveValue(r.Child("LockBounceBeforeDeathCurve"));
  out._lockDeathVfx = &db.EffectRef(r, "LockDeathVfx");
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
