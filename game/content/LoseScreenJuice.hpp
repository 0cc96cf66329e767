#pragma once

#include "game/content/ShakeConfiguration.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;
class SoundProfile;

// Tuning of the loss.
class LoseScreenJuice {
public:
  // whether the camera shakes on loss
  bool ShakeEnabled() const { return _shakeEnabled; }
  const mf::ShakeConfiguration& CameraShake() const { return _cameraShake; }
  // between the loss and the lose screen
  float ScreenDelay() const { return _screenDelay; }
  const SoundProfile* DefeatSound() const { return _defeatSound; }

  static LoseScreenJuice FromJson(const JsonReader& r, ContentDatabase& db);

private:
  bool _shakeEnabled = false;
  mf::ShakeConfiguration _cameraShake;
  float _screenDelay = 0.f;
  const SoundProfile* _defeatSound = nullptr;
};

}  // namespace mf
