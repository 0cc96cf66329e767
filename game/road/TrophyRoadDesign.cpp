/*
 * Reads the trophy road's four fades from JSON into a design value. Each goes through ReadFade,
 * which puts range checks on timing on top of the fade configuration's own reader. Load runs the
 * read inside a database transaction, and the registered content check calls Load only for the
 * failures it raises.
 */
#include "game/road/TrophyRoadDesign.hpp"

#include <cmath>

#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

namespace {
FadeWithScaleConfiguration ReadFade(const JsonReader& r, std::string_view key, ContentDatabase& db) {
  const JsonReader fade = r.Child(key);
  FadeWithScaleConfiguration out = FadeWithScaleConfiguration::FromJson(fade, db);
  // Negated so that NaN fails as well. Zero passes here and for the duration, so a fade may start
  // at once or take no time.
  if (!(out.Delay() >= 0.f) || !std::isfinite(out.Delay())) fade.Fail("Delay", "a delay of 0 or more");
  if (!(out.Duration() >= 0.f) || !std::isfinite(out.Duration())) fade.Fail("Duration", "a duration of 0 or more");
  return out;
}
}  // namespace

TrophyRoadDesign TrophyRoadDesign::FromJson(const JsonReader& r, ContentDatabase& db) {
  r.ExpectObject();
  TrophyRoadDesign out;
  out.PreviousPointCurrentFadeOut = ReadFade(r, "PreviousPointCurrentFadeOut", db);
  out.PreviousPointCompleteFadeIn = ReadFade(r, "PreviousPointCompleteFadeIn", db);
  out.CurrentPointNextFadeOut = ReadFade(r, "CurrentPointNextFadeOut", db);
  out.CurrentPointCurrentFadeIn = ReadFade(r, "CurrentPointCurrentFadeIn", db);
  r.RejectUnknownFields();
  return out;
}

TrophyRoadDesign TrophyRoadDesign::Load(ContentDatabase& db) {
  return db.Transaction(
      [&] { return FromJson(JsonReader(db.Document(ResourcePath), Resources::FileName(ResourcePath)), db); });
}

void TrophyRoadDesign::RegisterContentCheck() {
  ContentCheck::AddCheck("trophy road", [](ContentDatabase& db) { (void)Load(db); });
}

}  // namespace mf
