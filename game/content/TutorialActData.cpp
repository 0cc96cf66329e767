/*
 * Reads a tutorial act from either a bare name or an object with settings, and checks name and
 * ranges.
 */
#include "game/content/TutorialActData.hpp"

#include "engine/platform/JsonReader.hpp"

namespace mf {

TutorialActData TutorialActData::FromJson(const JsonReader& r) {
  TutorialActData act;
  const bool wrapped = r.IsObject();
  const JsonReader name = wrapped ? r.Child("Act") : r;
  if (!name.IsString()) name.Fail("the name of a tutorial act: TutorialControls or TutorialWoodenCoin");
  act.Act = name.As<std::string>();
  if (act.Act != Controls && act.Act != WoodenCoin)
    name.Fail("TutorialControls or TutorialWoodenCoin (found \"" + act.Act + "\")");
  // A bare name carries no settings, so the act keeps its defaults: 3 hints, 1 second each for the
  // delays.
  if (!wrapped) return act;
  // Only the chosen act's settings are read, so Delay on a TutorialWoodenCoin object is left for
  // RejectUnknownFields to refuse.
  if (act.Act == Controls) {
    act.TimesHintShown = r.Int("TimesHintShown", act.TimesHintShown);
    if (act.TimesHintShown < 0 || act.TimesHintShown > 1000) r.Fail("TimesHintShown", "a count from 0 to 1000");
    act.Delay = r.Float("Delay", act.Delay);
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(act.Delay >= 0.f && act.Delay <= 60.f)) r.Fail("Delay", "a pause from 0 to 60 seconds");
  } else {
    act.DelayBeforeHand = r.Float("DelayBeforeHand", act.DelayBeforeHand);
    if (!(act.DelayBeforeHand >= 0.f && act.DelayBeforeHand <= 60.f))
      r.Fail("DelayBeforeHand", "a pause from 0 to 60 seconds");
  }
  r.RejectUnknownFields();
  return act;
}

}  // namespace mf
