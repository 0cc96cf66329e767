/*
 * Builds a camera shake from a JSON object; all four fields are read with Required, so no zero
 * default of the class stands in for a left-out value.
 */
#include "game/content/ShakeConfiguration.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

ShakeConfiguration ShakeConfiguration::FromJson(const JsonReader& r, ContentDatabase& db) {
  ShakeConfiguration out;
  out._duration = r.Required<float>("Duration");
  out._strength = r.Required<glm::vec3>("Strength");
  out._vibrato = r.Required<int32_t>("Vibrato");
  out._randomness = r.Required<float>("Randomness");
  (void)db;
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
