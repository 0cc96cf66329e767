/*
 * Reads the tuning of coin deaths and escapes: the death bounce and effect must be given, while
 * the escape values may be left out.
 */
#include "game/content/UniqueCoinsJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

UniqueCoinsJuice UniqueCoinsJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  UniqueCoinsJuice out;
  out._bounceBeforeDeathDuration = r.Required<float>("BounceBeforeDeathDuration");
  out._bounceBeforeDeathCurve = db.CurveValue(r.Child("BounceBeforeDeathCurve"));
  out._deathVfx = &db.EffectRef(r, "DeathVfx");
  // Each current member value is passed as the fallback, so the defaults live only in the header:
  // 1, 0.3 and InOutSine.
  out._escapableCoinDownOffset = r.Float("EscapableCoinDownOffset", out._escapableCoinDownOffset);
  out._escapableCoinOffsetDuration = r.Float("EscapableCoinOffsetDuration", out._escapableCoinOffsetDuration);
  out._escapableCoinOffsetEase = r.Optional<mf::Ease>("EscapableCoinOffsetEase", out._escapableCoinOffsetEase);
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
