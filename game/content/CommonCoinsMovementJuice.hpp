/*
 * Collects the durations, eases, intervals and curves of coin movement in one value object.
 * FromJson fills it once, and the getters only read it, so there is no setter to keep in step.
 * Curves are the object's own copies, not pointers into the database, and their getters return
 * references that must not outlive the object.
 */
#pragma once

#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Ease.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// Tuning of coins flying, falling and dropping in.
class CommonCoinsMovementJuice {
public:
  float MoveToStackDuration() const { return _moveToStackDuration; }
  mf::Ease MoveToStackEase() const { return _moveToStackEase; }
  // vertical arc
  const mf::AnimationCurve& YMoveToStackCurve() const { return _yMoveToStackCurve; }
  float IntervalBetweenMovesToStack() const { return _intervalBetweenMovesToStack; }
  float MoveExistingAfterStackDuration() const { return _moveExistingAfterStackDuration; }
  mf::Ease MoveExistingAfterStackEase() const { return _moveExistingAfterStackEase; }
  // read by no operation
  float IntervalBetweenCoinsFallAfterMerge() const { return _intervalBetweenCoinsFallAfterMerge; }
  float IntervalBetweenCoinsSpawnsAfterMerge() const { return _intervalBetweenCoinsSpawnsAfterMerge; }
  // time between consumed coins, by index
  const mf::AnimationCurve& CoinsConsumptionTimeByIterationCurve() const {
    return _coinsConsumptionTimeByIterationCurve;
  }
  float InactivityDurationBeforeCoinJump() const { return _inactivityDurationBeforeCoinJump; }
  float CoinTravelTimePerRowAfterMerge() const { return _coinTravelTimePerRowAfterMerge; }
  const mf::AnimationCurve& CoinDestroyedByHammerDisappearCurve() const { return _coinDestroyedByHammerDisappearCurve; }

  static CommonCoinsMovementJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  // This zero, like the other zeros and the eases, is replaced by a required key in FromJson.
  float _moveToStackDuration = 0.f;
  mf::Ease _moveToStackEase = mf::Ease::InOutSine;
  mf::AnimationCurve _yMoveToStackCurve;
  float _intervalBetweenMovesToStack = 0.f;
  float _moveExistingAfterStackDuration = 0.f;
  mf::Ease _moveExistingAfterStackEase = mf::Ease::InOutSine;
  // A default that stays in force when the file omits the key, as do the spawn interval, the
  // inactivity time and the travel time per row.
  float _intervalBetweenCoinsFallAfterMerge = 0.1f;
  float _intervalBetweenCoinsSpawnsAfterMerge = 0.03f;
  // The three curves have no fallback: a file without one of them fails to load.
  mf::AnimationCurve _coinsConsumptionTimeByIterationCurve;
  float _inactivityDurationBeforeCoinJump = 2.f;
  float _coinTravelTimePerRowAfterMerge = 0.1f;
  mf::AnimationCurve _coinDestroyedByHammerDisappearCurve;
};

}  // namespace mf
