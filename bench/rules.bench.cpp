// The rules alone on a 9 x 9 field of 5-coin stacks: greedy turns (target: at least
// 100,000 turns per second), one planner decision, and copying the state a planner copies.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/rules/FieldSpawning.hpp"
#include "game/rules/FieldTurn.hpp"
#include "game/rules/SeededRandom.hpp"
#include "game/sim/LookaheadBot.hpp"
#include "game/sim/RulesBots.hpp"

using namespace mf;

namespace {

std::shared_ptr<const FieldSetup> NineByNine() {
  auto setup = std::make_shared<FieldSetup>();
  setup->Columns = setup->Rows = 9;
  // 81 is Columns times Rows and has to change with them.
  setup->Cells.assign(81, CellSetup{});
  // Kinds are added from the highest down because each one names its successor, whose id must
  // already exist: 64 has none, 32 points to 64, and so on to 2, which points to 4.
  KindId next = setup->AddKind({"Coin 64", CoinType::Mergeable, 64, 3, NoKind, ObstacleType::Wood, 0});
  for (int d : {32, 16, 8, 4, 2}) next = setup->AddKind({"Coin " + std::to_string(d), CoinType::Mergeable, d, 3, next,
                                                          ObstacleType::Wood, 0});
  // These literal ids depend on the AddKind calls above; adding or reordering kinds changes which
  // coins are listed here.
  for (KindId k = 1; k <= 5; ++k) setup->CommonCoins.push_back({k, 1.f});
  setup->MaxCoinsInStack = 5;
  setup->Goals = {{GoalType::Evolution, 0, 1000000}};  // never met: the game goes on
  setup->Moves = -1;
  // Comes after the grid's size and cells are set, since neighbours follow from them.
  setup->BuildNeighbours();
  return setup;
}

void RulesOnlyGreedyTurns(benchmark::State& state) {
  const auto setup = NineByNine();
  SeededRandom random(1);
  FieldState field = FieldSpawning::Spawn(setup, random);
  for (auto _ : state) {
    // No tap means the field is stuck. A new one is then spawned from the same running generator,
    // and that iteration ends without a turn, its spawn time included in the measurement.
    std::optional<GridCoords> tap = RulesBots::Greedy(field);
    if (!tap) {
      field = FieldSpawning::Spawn(setup, random);
      continue;
    }
    benchmark::DoNotOptimize(FieldTurn::Tap(field, *tap, random));
  }
  state.SetItemsProcessed(state.iterations());  // items = turns
}
BENCHMARK(RulesOnlyGreedyTurns)->Unit(benchmark::kMicrosecond);

// The field is const, so each decision starts from the same position, while one planner serves all
// iterations.
void LookaheadDecision(benchmark::State& state) {
  const auto setup = NineByNine();
  SeededRandom random(2);
  const FieldState field = FieldSpawning::Spawn(setup, random);
  LookaheadBot planner(1);
  for (auto _ : state) benchmark::DoNotOptimize(planner.Choose(field));
}
BENCHMARK(LookaheadDecision)->Unit(benchmark::kMillisecond);

void CopyFieldState(benchmark::State& state) {
  const auto setup = NineByNine();
  SeededRandom random(3);
  const FieldState field = FieldSpawning::Spawn(setup, random);
  for (auto _ : state) {
    // The copy is also destroyed within the iteration, so the figure covers both making and
    // releasing it.
    FieldState copy = field;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(CopyFieldState)->Unit(benchmark::kMicrosecond);

}  // namespace
