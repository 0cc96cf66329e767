/*
 * Loads the booster list in file order and looks its entries up by type.
 */
#include "game/content/BoostersCollection.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

const BoosterData* BoostersCollection::Get(BoosterType type) const {
  // Booster_2 gives index 1. None wraps to the largest size_t, and the test below turns it away.
  auto index = static_cast<size_t>(type) - 1;
  return type != BoosterType::None && index < _boostersData.size() ? &_boostersData[index] : nullptr;
}

BoostersCollection BoostersCollection::FromJson(const JsonReader& r, ContentDatabase& db) {
  BoostersCollection out;
  JsonReader list = r.Child("BoostersData");
  // Get relies on this count: Booster_3 reads index 2.
  if (list.Size() != 3) list.Fail("exactly 3 boosters (hammer, coin, merge-all)");
  for (auto& element : list.Elements()) out._boostersData.push_back(BoosterData::FromJson(element, db));
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
