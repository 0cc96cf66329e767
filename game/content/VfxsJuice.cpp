/*
 * Reads the spark timings and effects from one JSON object, resolving effects through the
 * database. The four effects and InitStartDelayRange are required; the two intervals and the
 * offset are optional.
 */
#include "game/content/VfxsJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

VfxsJuice VfxsJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  VfxsJuice out;
  out._intervalBetweenCoinSparks = r.Float("IntervalBetweenCoinSparks", out._intervalBetweenCoinSparks);
  out._idleSparkVfx = &db.EffectRef(r, "IdleSparkVfx");
  out._initStartDelayRange = r.Required<mf::FloatRange>("InitStartDelayRange");
  out._intervalBetweenSingleSparks = r.Float("IntervalBetweenSingleSparks", out._intervalBetweenSingleSparks);
  out._hammerHitVfx = &db.EffectRef(r, "HammerHitVfx");
  out._evolutionVfxYOffset = r.Float("EvolutionVfxYOffset", out._evolutionVfxYOffset);
  out._crystalDestroyVfx = &db.EffectRef(r, "CrystalDestroyVfx");
  out._coinEvolutionHitVfx = &db.EffectRef(r, "CoinEvolutionHitVfx");
  // Has to stay after the last read, because a field not yet asked for would count as unknown.
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
