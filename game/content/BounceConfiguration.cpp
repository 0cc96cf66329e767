/*
 * Builds a punch-scale bounce from a JSON object; duration and punch must be given, the rest have
 * defaults.
 */
#include "game/content/BounceConfiguration.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

BounceConfiguration BounceConfiguration::FromJson(const JsonReader& r, ContentDatabase& db) {
  BounceConfiguration out;
  out._duration = r.Required<float>("Duration");
  out._punch = r.Required<glm::vec3>("Punch");
  // An absent key keeps the member's default of 10, and elasticity likewise keeps 1.
  out._vibrato = r.Int("Vibrato", out._vibrato);
  out._elasticity = r.Float("Elasticity", out._elasticity);
  (void)db;
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
