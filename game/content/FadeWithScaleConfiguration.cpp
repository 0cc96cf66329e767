/*
 * Builds a fade-and-scale tuning record from one JSON object, leaving the database untouched.
 */
#include "game/content/FadeWithScaleConfiguration.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

FadeWithScaleConfiguration FadeWithScaleConfiguration::FromJson(const JsonReader& r, ContentDatabase& db) {
  FadeWithScaleConfiguration out;
  out._delay = r.Required<float>("Delay");
  out._duration = r.Required<float>("Duration");
  out._fromAlpha = r.Required<float>("FromAlpha");
  out._toAlpha = r.Required<float>("ToAlpha");
  out._fromScale = r.Required<glm::vec3>("FromScale");
  out._toScale = r.Required<glm::vec3>("ToScale");
  // The mf:: prefix is needed, since inside this class the plain name Ease finds the getter
  // instead of the type.
  out._ease = r.Required<mf::Ease>("Ease");
  (void)db;
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
