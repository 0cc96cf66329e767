#pragma once

#include "engine/tween/AnimationCurve.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// Tuning of a level entering play and the field appearing.
class LevelAppearingJuice {
public:
  // before the field is spawned and shown
  float SpawnDelay() const { return _spawnDelay; }
  float IntervalBetweenSlotsShow() const { return _intervalBetweenSlotsShow; }
  float DelayBeforeCoinsShow() const { return _delayBeforeCoinsShow; }
  // stagger between rows of coins
  float IntervalBetweenCoinsShow() const { return _intervalBetweenCoinsShow; }
  float CoinTravelTimePerRow() const { return _coinTravelTimePerRow; }
  float IntervalBetweenCoinsBounce() const { return _intervalBetweenCoinsBounce; }
  // read by no operation
  const mf::AnimationCurve& IceAppearWithBounceCurve() const { return _iceAppearWithBounceCurve; }
  // read by no operation
  float IceAppearDuration() const { return _iceAppearDuration; }
  // scale curve of a barrel appearing
  const mf::AnimationCurve& BarrelAppearWithBounceCurve() const { return _barrelAppearWithBounceCurve; }
  float BarrelAppearDuration() const { return _barrelAppearDuration; }

  static LevelAppearingJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _spawnDelay = 0.f;
  float _intervalBetweenSlotsShow = 0.f;
  float _delayBeforeCoinsShow = 0.f;
  float _intervalBetweenCoinsShow = 0.f;
  float _coinTravelTimePerRow = 0.1f;
  float _intervalBetweenCoinsBounce = 0.2f;
  mf::AnimationCurve _iceAppearWithBounceCurve = {};
  float _iceAppearDuration = 0.f;
  mf::AnimationCurve _barrelAppearWithBounceCurve;
  float _barrelAppearDuration = 0.f;
};

}  // namespace mf
