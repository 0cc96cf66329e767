/*
 * Reads one level goal and checks that the fields its type relies on are usable. FromJson first
 * fills every field whatever the type, then validates those belonging to Type. Two switches over
 * GoalType, one giving the value and one its JSON name, must stay in step.
 */
#include "game/content/LevelGoal.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

int32_t LevelGoal::Amount() const {
  // With Type LockDestruction, CoinAmount 5 and LockDestructionAmount 3 this gives 3; the other
  // amounts are ignored.
  switch (Type) {
    case GoalType::Evolution: return CoinAmount;
    case GoalType::IceDestruction: return IceDestructionAmount;
    case GoalType::UniqueCoinDestruction: return UniqueCoinAmount;
    case GoalType::LockDestruction: return LockDestructionAmount;
    case GoalType::BarrelDestruction: return BarrelDestructionAmount;
  }
  return 0;
}

namespace {
const char* AmountField(GoalType type) {
  switch (type) {
    case GoalType::Evolution: return "CoinAmount";
    case GoalType::IceDestruction: return "IceDestructionAmount";
    case GoalType::UniqueCoinDestruction: return "UniqueCoinAmount";
    case GoalType::LockDestruction: return "LockDestructionAmount";
    case GoalType::BarrelDestruction: return "BarrelDestructionAmount";
  }
  return "";
}
}  // namespace

LevelGoal LevelGoal::FromJson(const JsonReader& r, ContentDatabase& db) {
  LevelGoal goal;
  goal.Type = r.Required<GoalType>("Type");
  goal.EvolutionTarget = db.OptionalCoinRef(r, "EvolutionTarget");
  goal.CoinAmount = r.Int("CoinAmount");
  goal.IceDestructionAmount = r.Int("IceDestructionAmount");
  goal.BarrelDestructionAmount = r.Int("BarrelDestructionAmount");
  goal.UniqueCoinTarget = db.OptionalCoinRef(r, "UniqueCoinTarget");
  goal.UniqueCoinAmount = r.Int("UniqueCoinAmount");
  goal.LockDestructionAmount = r.Int("LockDestructionAmount");

  const char* amountField = AmountField(goal.Type);
  // An absent amount and a written 0 get different errors: the first fails here, the second at the
  // range test below.
  if (!r.Has(amountField)) r.Child(amountField);  // names the missing field
  if (goal.Amount() < 1) r.Fail(amountField, "an amount of at least 1");
  if (goal.Type == GoalType::UniqueCoinDestruction) {
    if (!goal.UniqueCoinTarget) r.Child("UniqueCoinTarget");
    if (!goal.UniqueCoinTarget->IsUnique()) r.Fail("UniqueCoinTarget", "a unique (Breakable or Escapable) coin kind");
  }
  // A null target skips this test; a set one is read at once, so the coin must already be loaded.
  if (goal.Type == GoalType::Evolution && goal.EvolutionTarget && goal.EvolutionTarget->IsUnique())
    r.Fail("EvolutionTarget", "a Mergeable coin kind (unique coins never result from an evolution)");
  r.RejectUnknownFields();
  return goal;
}

}  // namespace mf
