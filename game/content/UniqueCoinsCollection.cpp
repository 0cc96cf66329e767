/*
 * Resolves the special coin kinds of one JSON object to coin records held by the database.
 */
#include "game/content/UniqueCoinsCollection.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

UniqueCoinsCollection UniqueCoinsCollection::FromJson(const JsonReader& r, ContentDatabase& db) {
  UniqueCoinsCollection out;
  out._woodenCoin = db.OptionalCoinRef(r, "WoodenCoin");
  out._escapableCoin = db.OptionalCoinRef(r, "EscapableCoin");
  // The only kind that must be present; the other three go through OptionalCoinRef.
  out._barrelShardCoin = &db.CoinRef(r, "BarrelShardCoin");
  out._fallbackUniqueCoin = db.OptionalCoinRef(r, "FallbackUniqueCoin");
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
