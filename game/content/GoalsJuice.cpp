/*
 * Reads the goals panel tuning, mixing fields that may be left out with nested records that must
 * be there.
 */
#include "game/content/GoalsJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

GoalsJuice GoalsJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  GoalsJuice out;
  out._sliderUpdateDuration = r.Float("SliderUpdateDuration", out._sliderUpdateDuration);
  out._sliderUpdateEase = r.Optional<mf::Ease>("SliderUpdateEase", out._sliderUpdateEase);
  // Find makes this nested record optional: when it is absent the empty default stays, whereas the
  // two Child reads below need their fields.
  if (auto c = r.Find("GoalsLeftTextBounce")) out._goalsLeftTextBounce = mf::BounceConfiguration::FromJson(*c, db);
  out._goalCompleteBounce = mf::BounceConfiguration::FromJson(r.Child("GoalCompleteBounce"), db);
  out._completeMarkFadeIn = mf::FadeConfiguration::FromJson(r.Child("CompleteMarkFadeIn"), db);
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
