/*
 * Reads the start-up record into a LoadingScreenDesign and refuses values the loading screen could
 * not work with. Load opens the document inside a content transaction and hands it to FromJson,
 * which checks each number or text right after reading it, so the first bad one is the one
 * reported. The two fades go through ReadFade for the same treatment. The registered content check
 * runs Load as well and drops the result, so it applies the same rules as the game.
 */
#include "game/presentation/LoadingScreenDesign.hpp"

#include <cmath>

#include "engine/platform/JsonReader.hpp"
#include "engine/platform/Resources.hpp"
#include "game/content/ContentCheck.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

namespace {
FadeConfiguration ReadFade(const JsonReader& r, std::string_view key, ContentDatabase& db) {
  const JsonReader fade = r.Child(key);
  FadeConfiguration out = FadeConfiguration::FromJson(fade, db);
  // The negated >= also refuses NaN, which fails any comparison; a plain < 0 would let it through.
  // The second test catches infinity.
  if (!(out.Duration() >= 0.f) || !std::isfinite(out.Duration())) fade.Fail("Duration", "a duration of 0 or more");
  if (out.TargetAlpha() < 0 || out.TargetAlpha() > 1) fade.Fail("TargetAlpha", "an opacity of 0 or 1");
  return out;
}
}  // namespace

LoadingScreenDesign LoadingScreenDesign::FromJson(const JsonReader& r, ContentDatabase& db) {
  r.ExpectObject();
  LoadingScreenDesign out;
  out.TargetFramerate = r.Int("TargetFramerate", out.TargetFramerate);
  if (out.TargetFramerate < 1 || out.TargetFramerate > 1000)
    r.Fail("TargetFramerate", "frames per second from 1 to 1000");
  out.GameEntrySceneName = r.String("GameEntrySceneName", out.GameEntrySceneName);
  if (out.GameEntrySceneName.empty()) r.Fail("GameEntrySceneName", "the name of the scene to load");
  out.LoadingScreenTime = r.Float("LoadingScreenTime", out.LoadingScreenTime);
  if (!(out.LoadingScreenTime >= 0.f) || !std::isfinite(out.LoadingScreenTime))
    r.Fail("LoadingScreenTime", "a wait of 0 seconds or more");
  out.ProgressFormat = r.String("ProgressFormat", out.ProgressFormat);
  if (out.ProgressFormat.find("{0}") == std::string::npos)
    r.Fail("ProgressFormat", "a text with {0} for the percentage");
  const JsonReader range = r.Child("ActualSceneLoadingPercentRange");
  ReadJson(range, out.ActualSceneLoadingPercentRange);
  // The cap is drawn from From up to To - 1: an empty range has nothing to draw.
  if (!(out.ActualSceneLoadingPercentRange.From() < out.ActualSceneLoadingPercentRange.To()))
    range.Fail("a percent range with From < To");
  // To is exclusive, so 101 is accepted: it makes 100 the highest percentage that can be drawn.
  if (out.ActualSceneLoadingPercentRange.From() < 0 || out.ActualSceneLoadingPercentRange.To() > 101)
    range.Fail("percentages from 0 to 100");
  out.ProgressAppearConfig = ReadFade(r, "ProgressAppearConfig", db);
  out.ProgressDisappearConfig = ReadFade(r, "ProgressDisappearConfig", db);
  out.IsLoadingTransition = r.Bool("IsLoadingTransition", out.IsLoadingTransition);
  // Stays behind the last read: it is given no list of names, so it can only go by the fields
  // asked for so far.
  r.RejectUnknownFields();
  return out;
}

LoadingScreenDesign LoadingScreenDesign::Load(ContentDatabase& db) {
  return db.Transaction(
      [&] { return FromJson(JsonReader(db.Document(ResourcePath), Resources::FileName(ResourcePath)), db); });
}

void LoadingScreenDesign::RegisterContentCheck() {
  ContentCheck::AddCheck("loading screen", [](ContentDatabase& db) { (void)Load(db); });
}

}  // namespace mf
