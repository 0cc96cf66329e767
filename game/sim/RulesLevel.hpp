#pragma once
#include <memory>

#include "game/field/FieldRules.hpp"

namespace mf {

class CoinData;
struct LevelFile;

// A level file as the rules see it, for games played on the rules alone.
class RulesLevel {
public:
  // `barrelShard` is the kind a bursting barrel throws (the shipped settings name it).
  static RulesLevel FromLevel(const LevelFile& file, const CoinData* barrelShard);
  const std::shared_ptr<const FieldSetup>& Setup() const { return _rules->Setup(); }
  const FieldRules& Rules() const { return *_rules; }

private:
  std::shared_ptr<const FieldRules> _rules;
};

}  // namespace mf
