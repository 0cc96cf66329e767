/*
 * Fills a coin kind from its JSON file and computes the number shown on a coin. The type is read
 * first because it decides which later fields are required: mergeable kinds need the evolution
 * fields, breakable ones need health. Sprites, sounds and other coins are resolved through the
 * database and kept as pointers.
 */
#include "game/content/CoinData.hpp"

#include <algorithm>
#include <limits>

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

void CoinData::Read(const JsonReader& r, ContentDatabase& db) {
  _type = r.Required<CoinType>("Type");
  _template = db.TemplateRef(r, "Template");
  _goalSprite = &db.SpriteRef(r, "GoalSprite");
  _goalTrailColor = r.Child("GoalTrailColor").AsColor();
  _obstacleType = r.Optional<mf::ObstacleType>("ObstacleType", _obstacleType);
  _material = db.OptionalMaterialRef(r, "Material");
  _goalSpriteColor = r.Child("GoalSpriteColor").AsColor();
  _rewardPerCoin = r.Int("RewardPerCoin", _rewardPerCoin);

  if (_type == CoinType::Mergeable) {
    // Only mergeable kinds show a number and evolve; their chain must not end in nothing.
    _denomination = r.Required<int32_t>("Denomination");
    // Fail does not return, so the fields below are read only once this value has passed.
    if (_denomination < 1) r.Fail("Denomination", "a denomination of at least 1");
    _neededForEvolution = r.Required<int32_t>("NeededForEvolution");
    if (_neededForEvolution < 2) r.Fail("NeededForEvolution", "a count of at least 2 coins");
    _textColor = r.Child("TextColor").AsColor();
    _denominationColorForGoal = r.Child("DenominationColorForGoal").AsColor();
    _evolveSoundProfile = &db.SoundRef(r, "EvolveSoundProfile");
    // With a chain that loops, this may be a kind still being read. Store the address only; its
    // fields may not be filled yet.
    _evolveTo = &db.CoinRef(r, "EvolveTo");
  } else {
    // Other kinds may still carry these fields. Reading them here also keeps them from being
    // rejected as unknown below.
    _denomination = r.Int("Denomination", _denomination);
    _neededForEvolution = r.Int("NeededForEvolution", _neededForEvolution);
    _textColor = r.Color("TextColor", _textColor);
    _denominationColorForGoal = r.Color("DenominationColorForGoal", _denominationColorForGoal);
    _evolveSoundProfile = db.OptionalSoundRef(r, "EvolveSoundProfile");
    _evolveTo = db.OptionalCoinRef(r, "EvolveTo");
  }
  if (_type == CoinType::Breakable) {
    _health = r.Required<int32_t>("Health");
    if (_health < 1) r.Fail("Health", "a health of at least 1");
  } else {
    // Optional for other kinds, and not range-checked.
    _health = r.Int("Health", _health);
  }
  r.RejectUnknownFields();
}

int32_t DisplayedDenomination(int32_t denomination, int32_t loopCycle, int32_t coinIncrementEachLoop) {
  // Wide arithmetic: a long-lived save must not wrap the shown number around.
  int64_t shown = int64_t{denomination} + int64_t{loopCycle} * int64_t{coinIncrementEachLoop};
  shown = std::clamp<int64_t>(shown, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(shown);
}

int32_t DisplayedDenomination(const CoinData& coin, int32_t loopCycle, int32_t coinIncrementEachLoop) {
  return DisplayedDenomination(coin.Denomination(), loopCycle, coinIncrementEachLoop);
}

}  // namespace mf
