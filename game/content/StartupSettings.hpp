#pragma once

namespace mf {

class ContentDatabase;
class JsonReader;

// Start-up tuning.
class StartupSettings {
public:
  // seconds the loading bar takes to fill once the game scene has loaded
  float LoadingScreenDuration() const { return _loadingScreenDuration; }

  static StartupSettings FromJson(const JsonReader& r, ContentDatabase& db);

private:
  float _loadingScreenDuration = 0.f;
};

}  // namespace mf
