#pragma once
#include <glm/vec3.hpp>

#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Ease.hpp"
#include "game/content/BounceConfiguration.hpp"
#include "game/content/CoinsConfiguration.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;
class SoundProfile;

// Tuning of the win screen.
class WinScreenJuice {
public:
  // read by no operation
  float ScreenDelay() const { return _screenDelay; }
  // delay before the continue button is shown
  float ContinueButtonDelay() const { return _continueButtonDelay; }
  // read by no operation
  const mf::BounceConfiguration& CoinsCountBounceOnIncrement() const { return _coinsCountBounceOnIncrement; }
  // read by no operation
  const mf::BounceConfiguration& CoinsCounterOnFinalPositionBounce() const {
    return _coinsCounterOnFinalPositionBounce;
  }
  // read by no operation
  float CoinsCounterToFinalPositionDuration() const { return _coinsCounterToFinalPositionDuration; }
  // read by no operation
  mf::Ease CoinsCounterToFinalPositionEase() const { return _coinsCounterToFinalPositionEase; }
  // the flying reward coins
  const mf::CoinsConfiguration& CoinsConfiguration() const { return _coinsConfiguration; }
  // read by no operation
  float MovesLeftToWinScreenDuration() const { return _movesLeftToWinScreenDuration; }
  // read by no operation
  mf::Ease MovesLeftToWinScreenEase() const { return _movesLeftToWinScreenEase; }
  // read by no operation
  const mf::AnimationCurve& MovesLeftAppearDuration() const { return _movesLeftAppearDuration; }
  // read by no operation
  const glm::vec3& MovesLeftAppearScale() const { return _movesLeftAppearScale; }
  // read by no operation
  float MovesLeftAppearAlpha() const { return _movesLeftAppearAlpha; }
  // read by no operation
  mf::Ease MovesLeftAppearEase() const { return _movesLeftAppearEase; }
  // read by no operation
  const mf::AnimationCurve& MovesLeftToCoinsCounterDuration() const { return _movesLeftToCoinsCounterDuration; }
  // read by no operation
  const glm::vec3& MovesLeftToCoinsCounterScale() const { return _movesLeftToCoinsCounterScale; }
  // read by no operation
  float MovesLeftToCoinsCounterAlpha() const { return _movesLeftToCoinsCounterAlpha; }
  // read by no operation
  mf::Ease MovesLeftToCoinsCounterEase() const { return _movesLeftToCoinsCounterEase; }
  // read by no operation
  float MovesLeftTitleHideDuration() const { return _movesLeftTitleHideDuration; }
  // read by no operation
  mf::Ease MovesLeftTitleHideEase() const { return _movesLeftTitleHideEase; }
  // played on victory
  const SoundProfile* VictorySound() const { return _victorySound; }

  static WinScreenJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _screenDelay = 0.f;
  float _continueButtonDelay = 0.f;
  mf::BounceConfiguration _coinsCountBounceOnIncrement = {};
  mf::BounceConfiguration _coinsCounterOnFinalPositionBounce = {};
  float _coinsCounterToFinalPositionDuration = 0.f;
  mf::Ease _coinsCounterToFinalPositionEase = mf::Ease::InOutSine;
  mf::CoinsConfiguration _coinsConfiguration;
  float _movesLeftToWinScreenDuration = 0.f;
  mf::Ease _movesLeftToWinScreenEase = mf::Ease::InOutSine;
  mf::AnimationCurve _movesLeftAppearDuration = {};
  glm::vec3 _movesLeftAppearScale = glm::vec3(1.f);
  float _movesLeftAppearAlpha = 1.f;
  mf::Ease _movesLeftAppearEase = mf::Ease::InOutSine;
  mf::AnimationCurve _movesLeftToCoinsCounterDuration = {};
  glm::vec3 _movesLeftToCoinsCounterScale = glm::vec3(1.f);
  float _movesLeftToCoinsCounterAlpha = 1.f;
  mf::Ease _movesLeftToCoinsCounterEase = mf::Ease::InOutSine;
  float _movesLeftTitleHideDuration = 0.f;
  mf::Ease _movesLeftTitleHideEase = mf::Ease::InOutSine;
  const SoundProfile* _victorySound = nullptr;
};

}  // namespace mf
