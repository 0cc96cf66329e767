/*
 * Builds one booster's description from a JSON object in which every field is required, then
 * checks its counts.
 */
#include "game/content/BoosterData.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

BoosterData BoosterData::FromJson(const JsonReader& r, ContentDatabase& db) {
  BoosterData out;
  out._unlockLevelIndex = r.Required<int32_t>("UnlockLevelIndex");
  out._title = r.Required<std::string>("Title");
  out._hintText = r.Required<std::string>("HintText");
  out._icon = &db.SpriteRef(r, "Icon");
  out._iconSize = r.Required<glm::vec2>("IconSize");
  out._purchasePrice = r.Required<int32_t>("PurchasePrice");
  out._initAmount = r.Required<int32_t>("InitAmount");
  // The check runs after all fields have been read, and names the offending key. Zero passes, so a
  // price of 0 or a starting amount of 0 is valid.
  for (const char* key : {"UnlockLevelIndex", "PurchasePrice", "InitAmount"})
    if (r.Required<int32_t>(key) < 0) r.Fail(key, "a count of at least 0");
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
