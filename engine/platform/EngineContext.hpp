#pragma once
#include <functional>

namespace mf {

// The engine's process-wide state in one place: clocks, delayed calls and tasks, tweens,
// input, frame statistics, and every layer above that joins (the UI). Reset puts it back
// as a fresh process has it, in one call: tests and new runs start from here. What is
// plugged in once per process (frame hooks, the tweens' random source) stays.
class EngineContext {
public:
  static void Reset();
  // A layer above the platform adds its own reset when it is first used.
  static void AddReset(std::function<void()> reset);
};

}  // namespace mf
