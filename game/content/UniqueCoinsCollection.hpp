#pragma once

namespace mf {

class ContentDatabase;
class JsonReader;
class CoinData;

// The special coin kinds. Only BarrelShardCoin is read: the kind a destroyed barrel leaves
// behind.
class UniqueCoinsCollection {
public:
  // read by no operation
  const CoinData* WoodenCoin() const { return _woodenCoin; }
  // read by no operation
  const CoinData* EscapableCoin() const { return _escapableCoin; }
  const CoinData* BarrelShardCoin() const { return _barrelShardCoin; }
  // read by no operation
  const CoinData* FallbackUniqueCoin() const { return _fallbackUniqueCoin; }

  static UniqueCoinsCollection FromJson(const JsonReader& r, ContentDatabase& db);

private:
  const CoinData* _woodenCoin = nullptr;
  const CoinData* _escapableCoin = nullptr;
  const CoinData* _barrelShardCoin = nullptr;
  const CoinData* _fallbackUniqueCoin = nullptr;
};

}  // namespace mf
