/*
 * Reads the shared rules tuning from JSON.
 */
#include "game/content/GameplaySettings.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

GameplaySettings GameplaySettings::FromJson(const JsonReader& r, ContentDatabase& db) {
  GameplaySettings out;
  // The default passed in is the member's own initializer, so content without this field keeps 20.
  out._coinIncrementEachLoop = r.Int("CoinIncrementEachLoop", out._coinIncrementEachLoop);
  (void)db;
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
