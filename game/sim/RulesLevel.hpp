#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/rules/FieldState.hpp"

namespace mf {

class CoinData;
class Level;
class MovesTracker;
class PlayingField;
struct LevelFile;

// A level as the rules see it: the setup built from the level file (coin kinds become
// small ids, the cells, tables, goals and budget are copied), and the way back from ids to
// the game's kinds. It can also take a snapshot of a field in play.
class RulesLevel {
public:
  // `barrelShard` is the kind a bursting barrel throws (the shipped settings name it).
  static RulesLevel FromLevel(const LevelFile& file, const CoinData* barrelShard);

  const std::shared_ptr<const FieldSetup>& Setup() const { return _setup; }
  KindId KindOf(const CoinData* data) const;
  const CoinData* DataOf(KindId kind) const;

  // The presented field's state now, as a FieldState on this setup: slots and their
  // healths, stacks in the order they were made, counts, bans, goals and moves.
  FieldState Snapshot(const PlayingField& field, const Level& level, const MovesTracker& tracker) const;

private:
  KindId Add(FieldSetup& setup, const CoinData* data);

  std::shared_ptr<const FieldSetup> _setup;
  std::vector<const CoinData*> _data;
  std::unordered_map<const CoinData*, KindId> _ids;
};

}  // namespace mf
