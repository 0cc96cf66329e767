/*
 * Reads the delays, intervals and curves used when a level enters play.
 */
#include "game/content/LevelAppearingJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

LevelAppearingJuice LevelAppearingJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  LevelAppearingJuice out;
  out._spawnDelay = r.Required<float>("SpawnDelay");
  out._intervalBetweenSlotsShow = r.Required<float>("IntervalBetweenSlotsShow");
  out._delayBeforeCoinsShow = r.Required<float>("DelayBeforeCoinsShow");
  out._intervalBetweenCoinsShow = r.Required<float>("IntervalBetweenCoinsShow");
  // Optional, as is the bounce interval below: left out, they keep 0.1 and 0.2 seconds from the
  // member initializers.
  out._coinTravelTimePerRow = r.Float("CoinTravelTimePerRow", out._coinTravelTimePerRow);
  out._intervalBetweenCoinsBounce = r.Float("IntervalBetweenCoinsBounce", out._intervalBetweenCoinsBounce);
  out._iceAppearWithBounceCurve = db.CurveField(r, "IceAppearWithBounceCurve");
  out._iceAppearDuration = r.Float("IceAppearDuration", out._iceAppearDuration);
  // The barrel curve and its duration must both be given, while the ice duration above falls back
  // to 0.
  out._barrelAppearWithBounceCurve = db.CurveValue(r.Child("BarrelAppearWithBounceCurve"));
  out._barrelAppearDuration = r.Required<float>("BarrelAppearDuration");
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
