/*
 * Reads the win screen tuning from one JSON object, handing nested objects to the FromJson of
 * their own types and curves and sounds to the database. Most plain values are optional and keep
 * the header's defaults; ContinueButtonDelay is required.
 */
#include "game/content/WinScreenJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

WinScreenJuice WinScreenJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  WinScreenJuice out;
  out._screenDelay = r.Float("ScreenDelay", out._screenDelay);
  out._continueButtonDelay = r.Required<float>("ContinueButtonDelay");
  // Both bounces are parsed only when present; otherwise they stay default-constructed.
  if (auto c = r.Find("CoinsCountBounceOnIncrement"))
    out._coinsCountBounceOnIncrement = mf::BounceConfiguration::FromJson(*c, db);
  if (auto c = r.Find("CoinsCounterOnFinalPositionBounce"))
    out._coinsCounterOnFinalPositionBounce = mf::BounceConfiguration::FromJson(*c, db);
  out._coinsCounterToFinalPositionDuration =
      r.Float("CoinsCounterToFinalPositionDuration", out._coinsCounterToFinalPositionDuration);
  out._coinsCounterToFinalPositionEase =
      r.Optional<mf::Ease>("CoinsCounterToFinalPositionEase", out._coinsCounterToFinalPositionEase);
  // Read without a Find check, unlike the two bounces above, so there is no branch that keeps a
  // default.
  out._coinsConfiguration = mf::CoinsConfiguration::FromJson(r.Child("CoinsConfiguration"), db);
  out._movesLeftToWinScreenDuration = r.Float("MovesLeftToWinScreenDuration", out._movesLeftToWinScreenDuration);
  out._movesLeftToWinScreenEase = r.Optional<mf::Ease>("MovesLeftToWinScreenEase", out._movesLeftToWinScreenEase);
  // This duration is a curve, not a number, and CurveField takes the parent reader with the field
  // name.
  out._movesLeftAppearDuration = db.CurveField(r, "MovesLeftAppearDuration");
  out._movesLeftAppearScale = r.Optional<glm::vec3>("MovesLeftAppearScale", out._movesLeftAppearScale);
  out._movesLeftAppearAlpha = r.Float("MovesLeftAppearAlpha", out._movesLeftAppearAlpha);
  out._movesLeftAppearEase = r.Optional<mf::Ease>("MovesLeftAppearEase", out._movesLeftAppearEase);
  out._movesLeftToCoinsCounterDuration = db.CurveField(r, "MovesLeftToCoinsCounterDuration");
  out._movesLeftToCoinsCounterScale =
      r.Optional<glm::vec3>("MovesLeftToCoinsCounterScale", out._movesLeftToCoinsCounterScale);
  out._movesLeftToCoinsCounterAlpha = r.Float("MovesLeftToCoinsCounterAlpha", out._movesLeftToCoinsCounterAlpha);
  out._movesLeftToCoinsCounterEase =
      r.Optional<mf::Ease>("MovesLeftToCoinsCounterEase", out._movesLeftToCoinsCounterEase);
  out._movesLeftTitleHideDuration = r.Float("MovesLeftTitleHideDuration", out._movesLeftTitleHideDuration);
  out._movesLeftTitleHideEase = r.Optional<mf::Ease>("MovesLeftTitleHideEase", out._movesLeftTitleHideEase);
  // Stores the address of a profile that the database hands out; the record does not own it.
  out._victorySound = &db.SoundRef(r, "VictorySound");
  // Values that nothing uses are still read above, since a file that contains them would otherwise
  // be refused here. A new field therefore needs its read before this call.
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
