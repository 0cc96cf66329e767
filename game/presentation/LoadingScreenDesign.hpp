#pragma once
#include <string>

#include "game/content/FadeConfiguration.hpp"
#include "game/content/IntRange.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// The design-time values of the start-up (the application manager and the loading
// screen), read from "world/Loading Screen".
struct LoadingScreenDesign {
  static constexpr const char* ResourcePath = "world/Loading Screen";

  int TargetFramerate = 60;
  std::string GameEntrySceneName = "Game";
  float LoadingScreenTime = 0.1f;
  std::string ProgressFormat = "Loading: {0}%";
  IntRange ActualSceneLoadingPercentRange{60, 80};
  FadeConfiguration ProgressAppearConfig;
  FadeConfiguration ProgressDisappearConfig;
  bool IsLoadingTransition = true;

  // Throws ContentError naming the file and field of the first absurd value.
  static LoadingScreenDesign FromJson(const JsonReader& r, ContentDatabase& db);
  static LoadingScreenDesign Load(ContentDatabase& db);
  // Adds the record's check to --check-content.
  static void RegisterContentCheck();
};

}  // namespace mf
