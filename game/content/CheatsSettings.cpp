/*
 * Builds the timing and easing of the pointing hand from a JSON object that must give all four
 * values.
 */
#include "game/content/CheatsSettings.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

CheatsSettings CheatsSettings::FromJson(const JsonReader& r, ContentDatabase& db) {
  CheatsSettings out;
  out._handAppearDuration = r.Required<float>("HandAppearDuration");
  out._handAppearEase = r.Required<mf::Ease>("HandAppearEase");
  out._handHideDuration = r.Required<float>("HandHideDuration");
  out._handHideEase = r.Required<mf::Ease>("HandHideEase");
  (void)db;
  // Comes last, once all the known keys have been read.
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
