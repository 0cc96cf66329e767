#pragma once
#include <glm/vec4.hpp>

#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Ease.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// Tuning of the boosters' flights and prices.
class MiscJuice {
public:
  // height of the hammer above its target
  float HammerYOffset() const { return _hammerYOffset; }
  float HammerToMoveDuration() const { return _hammerToMoveDuration; }
  float HammerFromMoveDuration() const { return _hammerFromMoveDuration; }
  mf::Ease HammerMoveEase() const { return _hammerMoveEase; }
  // read by no operation
  float CoinToMoveDuration() const { return _coinToMoveDuration; }
  // read by no operation
  float CoinFromMoveDuration() const { return _coinFromMoveDuration; }
  // read by no operation
  mf::Ease CoinMoveEase() const { return _coinMoveEase; }
  // bounce of a price the player cannot pay
  const mf::AnimationCurve& BoosterPriceBounceCurve() const { return _boosterPriceBounceCurve; }
  float BoosterPriceBounceDuration() const { return _boosterPriceBounceDuration; }
  const glm::vec4& BoosterPriceBounceColor() const { return _boosterPriceBounceColor; }

  static MiscJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _hammerYOffset = 2.f;
  float _hammerToMoveDuration = 1.f;
  float _hammerFromMoveDuration = 0.5f;
  mf::Ease _hammerMoveEase = mf::Ease::InOutSine;
  float _coinToMoveDuration = 0.3f;
  float _coinFromMoveDuration = 0.3f;
  mf::Ease _coinMoveEase = mf::Ease::InOutSine;
  mf::AnimationCurve _boosterPriceBounceCurve;
  float _boosterPriceBounceDuration = 0.3f;
  glm::vec4 _boosterPriceBounceColor = glm::vec4(1.f);
};

}  // namespace mf
