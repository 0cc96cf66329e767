#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "game/rules/FieldSetup.hpp"

namespace mf {

class CoinData;
struct FieldDesign;
struct LevelGoal;

// The bridge between a field's design and the rules: the rules' setup built from the
// design, the goals and the budget (coin kinds become small ids), and the way back from
// ids to the game's kinds.
class FieldRules {
public:
  // `barrelShard` is the kind a bursting barrel throws (the shipped settings name it).
  // `extraKinds` are kinds the design does not name but the field holds (a test's picture).
  static std::shared_ptr<const FieldRules> Build(const FieldDesign& design, const std::vector<LevelGoal>& goals,
                                                 int32_t moves, bool movesUnlimited, const CoinData* barrelShard,
                                                 const std::vector<const CoinData*>& extraKinds = {});

  const std::shared_ptr<const FieldSetup>& Setup() const { return _setup; }
  KindId KindOf(const CoinData* data) const;
  const CoinData* DataOf(KindId kind) const;

private:
  KindId Add(FieldSetup& setup, const CoinData* data);

  std::shared_ptr<const FieldSetup> _setup;
  std::vector<const CoinData*> _data;
  // A level knows a dozen kinds or so: a flat list is searched faster than a hash map, and
  // the field asks for every coin several times a turn.
  std::vector<std::pair<const CoinData*, KindId>> _ids;
};

}  // namespace mf
