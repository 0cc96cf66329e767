/*
 * Hands a level file's field, goals and move settings to FieldRules and keeps the shared result.
 */
#include "game/sim/RulesLevel.hpp"

#include "game/field/LevelFile.hpp"

namespace mf {

RulesLevel RulesLevel::FromLevel(const LevelFile& file, const CoinData* barrelShard) {
  RulesLevel level;
  level._rules = FieldRules::Build(file.Field, file.Goals, file.Moves, file.MovesUnlimited, barrelShard);
  return level;
}

}  // namespace mf
