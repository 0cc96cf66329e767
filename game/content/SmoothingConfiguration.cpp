/*
 * Builds a duration and easing pair from JSON; both are required, so the InOutSine default of the
 * class never replaces a missing Ease.
 */
#include "game/content/SmoothingConfiguration.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

SmoothingConfiguration SmoothingConfiguration::FromJson(const JsonReader& r, ContentDatabase& db) {
  SmoothingConfiguration out;
  out._duration = r.Required<float>("Duration");
  out._ease = r.Required<mf::Ease>("Ease");
  (void)db;
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
