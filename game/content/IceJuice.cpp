/*
 * Turns the JSON tuning of ice covers into a record of a duration, a curve and effect pointers.
 */
#include "game/content/IceJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

IceJuice IceJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  IceJuice out;
  out._iceBounceBeforeDeathDuration = r.Required<float>("IceBounceBeforeDeathDuration");
  out._iceBounceBeforeDeathCurve = db.CurveValue(r.Child("IceBounceBeforeDeathCurve"));
  // EffectRef gives a reference, so both effect pointers are set once loading succeeds.
  out._iceNonLethalDamageVfx = &db.EffectRef(r, "IceNonLethalDamageVfx");
  out._iceDeathVfx = &db.EffectRef(r, "IceDeathVfx");
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
