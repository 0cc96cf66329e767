/*
 * Holds one duration and one ease each for showing and hiding the hand, filled together by
 * FromJson.
 */
#pragma once

#include "engine/tween/Ease.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// Tuning of the cheats panel's pointing hand.
class CheatsSettings {
public:
  float HandAppearDuration() const { return _handAppearDuration; }
  mf::Ease HandAppearEase() const { return _handAppearEase; }
  float HandHideDuration() const { return _handHideDuration; }
  mf::Ease HandHideEase() const { return _handHideEase; }

  static CheatsSettings FromJson(const JsonReader& r, ContentDatabase& db);

private:
  // The defaults only matter for an object built without FromJson, which overwrites all four.
  float _handAppearDuration = 0.f;
  mf::Ease _handAppearEase = mf::Ease::InOutSine;
  float _handHideDuration = 0.f;
  mf::Ease _handHideEase = mf::Ease::InOutSine;
};

}  // namespace mf
