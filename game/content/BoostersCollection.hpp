#pragma once
#include <vector>

#include "game/content/BoosterData.hpp"
#include "game/content/BoosterType.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;

// The three boosters' descriptions: element 0 is Booster_1 (hammer), 1 Booster_2 (coin),
// 2 Booster_3 (merge-all). Exactly three, checked at load.
class BoostersCollection {
public:
  const std::vector<BoosterData>& BoostersData() const { return _boostersData; }
  // The description of a booster; null for BoosterType::None.
  const BoosterData* Get(BoosterType type) const;

  static BoostersCollection FromJson(const JsonReader& r, ContentDatabase& db);

private:
  std::vector<BoosterData> _boostersData;
};

}  // namespace mf
