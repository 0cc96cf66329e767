// Cost of resuming routines: with many Delay waits pending and few due, a frame's scheduler
// step must cost in proportion to the due waits, not to the pending ones.
#include <benchmark/benchmark.h>

#include "engine/time/Scheduler.hpp"
#include "engine/time/Task.hpp"

using namespace mf;

namespace {
constexpr double Frame = 1.0 / 60;

// Waits `period` seconds over and over, so the number pending stays constant.
Task Sleeper(double firstDelay, double period, long& resumes) {
  co_await Delay(firstDelay);
  for (;;) {
    ++resumes;
    co_await Delay(period);
  }
}

// range(0): pending waits; range(1): waits due per frame.
void BM_ResumeDueDelays(benchmark::State& state) {
  Time::Reset();
  Scheduler::Get().Clear();
  const long pending = state.range(0);
  const long duePerFrame = state.range(1);
  const long frames = pending / duePerFrame;  // each sleeper is due once per this many frames
  const double period = static_cast<double>(frames) * Frame;
  long resumes = 0;
  for (long i = 0; i < pending; ++i) {
    double first = (static_cast<double>(i / duePerFrame) + 0.5) * Frame;  // spread evenly over the period
    Sleeper(first, period, resumes).Forget();
  }
  for (auto _ : state) {
    Time::Advance(Frame);
    Scheduler::Get().Step();
  }
  state.counters["resumed/frame"] = static_cast<double>(resumes) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(resumes);
  Scheduler::Get().Clear();
  Time::Reset();
}
BENCHMARK(BM_ResumeDueDelays)
    ->Args({1000, 10})
    ->Args({10000, 10})
    ->Args({100000, 10})
    ->Args({10000, 100})
    ->Unit(benchmark::kMicrosecond);
}  // namespace
