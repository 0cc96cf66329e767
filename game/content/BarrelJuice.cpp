/*
 * Builds the barrel tuning from one JSON object, resolving its curve and effects through the
 * database.
 */
#include "game/content/BarrelJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

BarrelJuice BarrelJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  BarrelJuice out;
  // The member's default is passed as the fallback, so an absent key keeps 0.
  out._barrelBounceBeforeDeathDuration =
      r.Float("BarrelBounceBeforeDeathDuration", out._barrelBounceBeforeDeathDuration);
  // An absent key gives a default-constructed curve, not an error.
  out._barrelBounceBeforeDeathCurve = db.CurveField(r, "BarrelBounceBeforeDeathCurve");
  out._barrelNonLethalDamageVfx = db.OptionalEffectRef(r, "BarrelNonLethalDamageVfx");
  out._barrelDeathVfx = &db.EffectRef(r, "BarrelDeathVfx");
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
