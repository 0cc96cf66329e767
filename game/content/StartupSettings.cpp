/*
 * Builds the start-up record from JSON; its single field is required, and any other field in the
 * object is rejected.
 */
#include "game/content/StartupSettings.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

StartupSettings StartupSettings::FromJson(const JsonReader& r, ContentDatabase& db) {
  StartupSettings out;
  out._loadingScreenDuration = r.Required<float>("LoadingScreenDuration");
  (void)db;
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
