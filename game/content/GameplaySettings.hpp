#pragma once
#include <cstdint>

namespace mf {

class ContentDatabase;
class JsonReader;

// Rules tuning shared by every level.
class GameplaySettings {
public:
  // how much every displayed denomination grows per completed loop of the level list
  int32_t CoinIncrementEachLoop() const { return _coinIncrementEachLoop; }

  static GameplaySettings FromJson(const JsonReader& r, ContentDatabase& db);

private:
  int32_t _coinIncrementEachLoop = 20;
};

}  // namespace mf
