/*
 * Moves the comfort choices between the preference store and the running game. Load and Save touch
 * only the store, while Apply changes what Current reports, so a saved choice has no effect until
 * it is applied.
 */
#include "game/common/ComfortSettings.hpp"

#include <cstdlib>

#include "engine/platform/PreferenceStore.hpp"
#include "engine/time/Clock.hpp"
#include "engine/ui/Label.hpp"

namespace mf {

// Holds the defaults until the first Apply.
ComfortSettings::Values ComfortSettings::_current;

namespace {
// The limits lie halfway between steps: 124 gives 100, 125 gives 150 and 175 gives 200.
int32_t NearestSpeed(int32_t percent) {
  if (percent < 125) return 100;
  if (percent < 175) return 150;
  return 200;
}
}  // namespace

ComfortSettings::Values ComfortSettings::Load(const PreferenceStore& store) {
  Values v;
  v.SpeedPercent = NearestSpeed(store.GetInt(AnimationSpeedKey, 100));
  v.TapToSkip = store.GetInt(TapToSkipKey, 0) != 0;
  v.ReducedMotion = store.GetInt(ReducedMotionKey, 0) != 0;
  v.LargeText = store.GetInt(LargeTextKey, 0) != 0;
  return v;
}

void ComfortSettings::Save(PreferenceStore& store, const Values& values) {
  store.SetInt(AnimationSpeedKey, NearestSpeed(values.SpeedPercent));
  store.SetInt(TapToSkipKey, values.TapToSkip ? 1 : 0);
  store.SetInt(ReducedMotionKey, values.ReducedMotion ? 1 : 0);
  store.SetInt(LargeTextKey, values.LargeText ? 1 : 0);
}

void ComfortSettings::Apply(const Values& values) {
  _current = values;
  _current.SpeedPercent = NearestSpeed(values.SpeedPercent);
  // The engine takes a factor, so 150 percent becomes 1.5.
  Time::SetPresentationSpeed(static_cast<float>(_current.SpeedPercent) / 100.f);
  Label::TextScale = _current.LargeText ? LargeTextScale : 1.f;
}

int32_t ComfortSettings::SpeedPercentOf(const std::string& text) {
  if (text == "1") return 100;
  if (text == "1.5") return 150;
  if (text == "2") return 200;
  // Callers must check for 0, because NearestSpeed would turn it into 100.
  return 0;
}

}  // namespace mf
