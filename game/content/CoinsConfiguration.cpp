/*
 * Builds the tuning of the win screen's flying coins from a JSON object, mixing required timings
 * with two optional delays.
 */
#include "game/content/CoinsConfiguration.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

CoinsConfiguration CoinsConfiguration::FromJson(const JsonReader& r, ContentDatabase& db) {
  CoinsConfiguration out;
  out._spawnDelay = r.Float("SpawnDelay", out._spawnDelay);
  out._xPositionRange = r.Required<mf::IntRange>("XPositionRange");
  out._yPositionRange = r.Required<mf::IntRange>("YPositionRange");
  out._moveToInitDelay = r.Required<float>("MoveToInitDelay");
  // Child throws when the key is missing, so these curves are required, unlike those read with
  // CurveField. The value may be a curve id or an inline curve.
  out._moveToInitCurve = db.CurveValue(r.Child("MoveToInitCurve"));
  out._moveToInitDuration = r.Required<mf::FloatRange>("MoveToInitDuration");
  out._moveToEndDelay = r.Required<float>("MoveToEndDelay");
  out._moveToEndCurve = db.CurveValue(r.Child("MoveToEndCurve"));
  out._moveToEndDuration = r.Required<mf::FloatRange>("MoveToEndDuration");
  out._delayBeforeContinueButton = r.Float("DelayBeforeContinueButton", out._delayBeforeContinueButton);
  // The nested object gets its own reader and rejects its own unknown fields.
  out._bounceOnReachEnd = mf::BounceConfiguration::FromJson(r.Child("BounceOnReachEnd"), db);
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
