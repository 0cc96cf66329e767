// Cost of the tween step: 10,000 running float tweens must advance one frame in 1 ms or less.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/Tweens.hpp"

using namespace mf;

namespace {
constexpr float Frame = 1.f / 60;

void BM_StepFloatTweens(benchmark::State& state) {
  auto& manager = TweenManager::Get();
  manager.Clear();
  // Sized once and never resized: each setter below keeps a reference to its element, which a
  // reallocation would leave dangling.
  std::vector<float> values(static_cast<size_t>(state.range(0)));
  for (auto& v : values)
    Tweens::Float(0, 1, 1e6f, [&v](float x) { v = x; }).SetEase(Ease::OutQuad);  // never ends while measured
  for (auto _ : state) {
    manager.Step(Frame, Frame);
    benchmark::DoNotOptimize(values.data());
  }
  // One item is one tween advanced by one frame: 500 iterations with 10,000 tweens count as
  // 5,000,000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The manager outlives this function, so tweens whose setters write into values must go before
  // values does.
  manager.Clear();
}
BENCHMARK(BM_StepFloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StepTransformTweens(benchmark::State& state) {
  World world;
  auto& manager = TweenManager::Get();
  manager.Clear();
  for (int i = 0; i < state.range(0); ++i) {
    auto& go = world.Create("coin");
    // At 1/60 s a step, 1e6 s takes 60 million steps, so the moves keep running throughout the
    // measurement.
    Tweens::LocalMove(go.GetTransform(), {1, 2, 3}, 1e6f).SetLink(go);
  }
  for (auto _ : state) manager.Step(Frame, Frame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // Runs before world is destroyed at the end of the function, as the tweens work on transforms
  // that live in it.
  manager.Clear();
}
BENCHMARK(BM_StepTransformTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Making short tweens and letting them finish: the churn of a busy turn.
void BM_CreateAndFinish(benchmark::State& state) {
  auto& manager = TweenManager::Get();
  manager.Clear();
  float sink = 0;
  for (auto _ : state) {
    // Each tween lasts two frames but an iteration steps only one, so batches overlap: from the
    // second iteration on, a step handles the 100 new tweens and the 100 made before them.
    for (int i = 0; i < 100; ++i) Tweens::Float(0, 1, 2 * Frame, [&sink](float x) { sink += x; });
    manager.Step(Frame, Frame);
  }
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations() * 100);
  // The last batch is still unfinished here and refers to the local sink.
  manager.Clear();
}
BENCHMARK(BM_CreateAndFinish)->Unit(benchmark::kMicrosecond);

void BM_StepSequences(benchmark::State& state) {
  auto& manager = TweenManager::Get();
  manager.Clear();
  std::vector<float> values(static_cast<size_t>(state.range(0)) * 3);
  for (int i = 0; i < state.range(0); ++i) {
    auto s = Sequence::Create();
    for (int k = 0; k < 3; ++k) {
      // Three neighbouring elements per sequence: i = 2, k = 1 is element 7.
      float& v = values[static_cast<size_t>(i * 3 + k)];
      // One tween of 1e5 s takes 6 million steps, so a sequence stays in its first tween while
      // measured.
      s.Append(Tweens::Float(0, 1, 1e5f, [&v](float x) { v = x; })).AppendCallback([] {});
    }
  }
  for (auto _ : state) manager.Step(Frame, Frame);
  // Counts sequences, not the three tweens inside each.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  manager.Clear();
}
BENCHMARK(BM_StepSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
