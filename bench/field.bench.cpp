// The field's grid queries on a 9 x 9 field of 5-coin stacks (target: 20 us each), and a
// whole greedy game of a 30-move level played headless at 1/60 s (target: 0.5 s).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.hpp"
#include "engine/platform/Random.hpp"
#include "engine/time/Scheduler.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldNotation.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/LevelFile.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/sim/LevelSession.hpp"
#include "game/sim/SimRunner.hpp"

using namespace mf;

namespace {

// Stacks of five coins whose tops form small groups, as a real field has.
struct NineByNine {
  // Owns what the constructor builds. field stays null until BuildField has returned, and it must
  // not be used once this world is gone.
  World world;
  PlayingField* field = nullptr;
  NineByNine() {
    FieldPieces::RegisterTemplates();
    // The fixed seed gives each benchmark that builds this struct the same tops, so timings
    // compare between runs.
    Random::Seed(3);
    const char* tops[] = {"1", "2", "5", "10"};
    std::string text;
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 9; ++x) {
        // tops has indices 0 to 3, so the 4 has to act as an exclusive bound.
        const std::string top = tops[Random::RandomInt(0, 4)];
        // Four fixed coins and the drawn one make five: a drawn "5" gives "1,2,5,10,5 ", the space
        // ending the cell.
        text += "1,2,5,10," + top + " ";
      }
      text += "\n";
    }
    auto picture = FieldNotation::Parse(text);
    FieldDesign design;
    design.Columns = design.Rows = 9;
    // Nine columns of nine default cells, which must agree with Columns and Rows above.
    design.ColumnsWithCells.assign(9, Column{std::vector<Cell>(9)});
    field = LevelBuilder::BuildField(world, design);
    field->ApplyPicture(*picture,
                        [](const std::string& id) { return &ContentDatabase::Instance().Coin("Coin " + id); });
  }
};

void GetClickableSlots(benchmark::State& state) {
  NineByNine f;
  for (auto _ : state) benchmark::DoNotOptimize(f.field->GetClickableSlots());
}
BENCHMARK(GetClickableSlots)->Unit(benchmark::kMicrosecond);

void CompatibleSlotSearch(benchmark::State& state) {
  NineByNine f;
  int x = 0;
  for (auto _ : state) {
    // Walks through all 81 cells and starts over: x = 10 gives {1, 1}, x = 80 gives {8, 8} and x =
    // 81 is back at {0, 0}.
    const GridCoords c{x % 9, (x / 9) % 9};
    PlayingField::VisitedSet visited = f.field->NewVisitedSet();
    // The set is new in each iteration and already holds the start cell when the search begins;
    // making it is part of the measured time.
    visited[f.field->CellIndex(c)] = 1;
    std::vector<GridCoords> found;
    f.field->CompatibleSlotsRecursively(found, visited, c, f.field->TopCoin(c)->Data()->Denomination());
    benchmark::DoNotOptimize(found);
    ++x;
  }
}
BENCHMARK(CompatibleSlotSearch)->Unit(benchmark::kMicrosecond);

// One game of Level 3 (30 moves) with the greedy bot, every presentation stepped.
void GreedyGameOfThirtyMoves(benchmark::State& state) {
  // Loaded once, outside the timed loop, so reading the file doesn't count towards a game.
  LevelFile level =
      LevelFile::Load(std::string(MINTFALL_SOURCE_DIR) + "/assets/levels/Level 3.json", ContentDatabase::Instance());
  SimRunner::OpenLoop();
  uint64_t seed = 1;
  int64_t turns = 0;
  for (auto _ : state) {
    // Ten iterations play seeds 1 to 10: different games, but the same ten in each run.
    SimRunner::ResetRun(seed++);
    // Declared before the session, so the session is destroyed first, while its world still
    // exists.
    World world;
    LevelSession session(world, level, LevelSession::Interface::PlayHud);
    while (SimRunner::WaitUntilReady(session)) {
      auto choice = SimRunner::GreedyChoice(session);
      if (!choice) break;
      SimRunner::Tap(session, choice->first, choice->second);
      ++turns;
    }
    // Both are shared by the whole process. Emptying them here, before session and world go out of
    // scope, keeps waits and tweens of this game out of the next one.
    Scheduler::Get().Clear();
    TweenManager::Get().Clear();
  }
  state.counters["turns_per_second"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(GreedyGameOfThirtyMoves)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
