/*
 * Carries the fades from the content database to the strip that plays them; Load fetches the
 * document and FromJson builds the value from it.
 */
#pragma once
#include "game/content/FadeWithScaleConfiguration.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// The trophy road's four fades, read from "world/Trophy Road".
struct TrophyRoadDesign {
  static constexpr const char* ResourcePath = "world/Trophy Road";

  FadeWithScaleConfiguration PreviousPointCurrentFadeOut;
  FadeWithScaleConfiguration PreviousPointCompleteFadeIn;
  FadeWithScaleConfiguration CurrentPointNextFadeOut;
  FadeWithScaleConfiguration CurrentPointCurrentFadeIn;

  // Fails on a delay or duration that is negative or not finite.
  static TrophyRoadDesign FromJson(const JsonReader& r, ContentDatabase& db);
  static TrophyRoadDesign Load(ContentDatabase& db);
  static void RegisterContentCheck();
};

}  // namespace mf
