/*
 * Builds a fade from JSON; duration and target alpha have no fallback, and the curve may be
 * written in place or named by id.
 */
#include "game/content/FadeConfiguration.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

FadeConfiguration FadeConfiguration::FromJson(const JsonReader& r, ContentDatabase& db) {
  FadeConfiguration out;
  out._duration = r.Required<float>("Duration");
  out._targetAlpha = r.Required<int32_t>("TargetAlpha");
  out._curve = db.CurveValue(r.Child("Curve"));
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
