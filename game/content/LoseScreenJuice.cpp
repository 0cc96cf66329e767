/*
 * Reads the tuning of a loss: camera shake, delay and sound.
 */
#include "game/content/LoseScreenJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

LoseScreenJuice LoseScreenJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  LoseScreenJuice out;
  out._shakeEnabled = r.Required<bool>("ShakeEnabled");
  // Needed even when ShakeEnabled is false, because Child does not accept a missing field.
  out._cameraShake = mf::ShakeConfiguration::FromJson(r.Child("CameraShake"), db);
  out._screenDelay = r.Required<float>("ScreenDelay");
  out._defeatSound = &db.SoundRef(r, "DefeatSound");
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
