#pragma once

#include "engine/tween/Ease.hpp"
#include "game/content/BounceConfiguration.hpp"
#include "game/content/FadeConfiguration.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// Tuning of the goals panel.
class GoalsJuice {
public:
  // read by no operation
  float SliderUpdateDuration() const { return _sliderUpdateDuration; }
  // read by no operation
  mf::Ease SliderUpdateEase() const { return _sliderUpdateEase; }
  // read by no operation
  const mf::BounceConfiguration& GoalsLeftTextBounce() const { return _goalsLeftTextBounce; }
  // bounce of a goal entry when it completes
  const mf::BounceConfiguration& GoalCompleteBounce() const { return _goalCompleteBounce; }
  // fade-in of its check mark
  const mf::FadeConfiguration& CompleteMarkFadeIn() const { return _completeMarkFadeIn; }

  static GoalsJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _sliderUpdateDuration = 0.f;
  mf::Ease _sliderUpdateEase = mf::Ease::InOutSine;
  mf::BounceConfiguration _goalsLeftTextBounce = {};
  mf::BounceConfiguration _goalCompleteBounce;
  mf::FadeConfiguration _completeMarkFadeIn;
};

}  // namespace mf
