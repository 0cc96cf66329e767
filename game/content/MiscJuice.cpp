/*
 * Reads the booster tuning, in which most fields may be left out.
 */
#include "game/content/MiscJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

MiscJuice MiscJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  MiscJuice out;
  // out is fresh, so the fallback passed in is the header's initializer: without HammerYOffset the
  // offset stays 2, and a default needs changing in one place only.
  out._hammerYOffset = r.Float("HammerYOffset", out._hammerYOffset);
  out._hammerToMoveDuration = r.Float("HammerToMoveDuration", out._hammerToMoveDuration);
  out._hammerFromMoveDuration = r.Float("HammerFromMoveDuration", out._hammerFromMoveDuration);
  out._hammerMoveEase = r.Optional<mf::Ease>("HammerMoveEase", out._hammerMoveEase);
  out._coinToMoveDuration = r.Float("CoinToMoveDuration", out._coinToMoveDuration);
  out._coinFromMoveDuration = r.Float("CoinFromMoveDuration", out._coinFromMoveDuration);
  out._coinMoveEase = r.Optional<mf::Ease>("CoinMoveEase", out._coinMoveEase);
  out._boosterPriceBounceCurve = db.CurveValue(r.Child("BoosterPriceBounceCurve"));
  out._boosterPriceBounceDuration = r.Float("BoosterPriceBounceDuration", out._boosterPriceBounceDuration);
  // Child makes the colour compulsory, like the bounce curve, so the white initializer never
  // survives a load.
  out._boosterPriceBounceColor = r.Child("BoosterPriceBounceColor").AsColor();
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
