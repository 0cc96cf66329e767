/*
 * Builds the tuning of coin movement from a JSON object. The movements to the stack and their
 * eases are required, as are all the curves, while several intervals fall back to the member
 * defaults.
 */
#include "game/content/CommonCoinsMovementJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

CommonCoinsMovementJuice CommonCoinsMovementJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  CommonCoinsMovementJuice out;
  out._moveToStackDuration = r.Required<float>("MoveToStackDuration");
  out._moveToStackEase = r.Required<mf::Ease>("MoveToStackEase");
  // May be the id of a file under curves/ or the keys written inline; both end up as a copy in
  // this object.
  out._yMoveToStackCurve = db.CurveValue(r.Child("YMoveToStackCurve"));
  out._intervalBetweenMovesToStack = r.Required<float>("IntervalBetweenMovesToStack");
  out._moveExistingAfterStackDuration = r.Required<float>("MoveExistingAfterStackDuration");
  out._moveExistingAfterStackEase = r.Required<mf::Ease>("MoveExistingAfterStackEase");
  // Passing the member as the fallback keeps the default in one place, the class definition.
  out._intervalBetweenCoinsFallAfterMerge =
      r.Float("IntervalBetweenCoinsFallAfterMerge", out._intervalBetweenCoinsFallAfterMerge);
  out._intervalBetweenCoinsSpawnsAfterMerge =
      r.Float("IntervalBetweenCoinsSpawnsAfterMerge", out._intervalBetweenCoinsSpawnsAfterMerge);
  out._coinsConsumptionTimeByIterationCurve = db.CurveValue(r.Child("CoinsConsumptionTimeByIterationCurve"));
  out._inactivityDurationBeforeCoinJump =
      r.Float("InactivityDurationBeforeCoinJump", out._inactivityDurationBeforeCoinJump);
  out._coinTravelTimePerRowAfterMerge = r.Float("CoinTravelTimePerRowAfterMerge", out._coinTravelTimePerRowAfterMerge);
  out._coinDestroyedByHammerDisappearCurve = db.CurveValue(r.Child("CoinDestroyedByHammerDisappearCurve"));
  // Placed after the last read. A newly added field must be read above this call, or files that
  // use it will be refused.
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
