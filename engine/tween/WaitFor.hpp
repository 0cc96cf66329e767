#pragma once
#include "engine/time/Task.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"

namespace mf {

// `co_await WaitFor(tween, token)`: resumes at the first scheduler step after the tween
// or sequence completed or was killed (at once if it is not active). A cancelled token
// throws TaskCancelled as every wait does; `.WithResult()` returns WaitResult instead.
inline Wait<true> WaitFor(const Tween& tween, CancellationToken token = {}) {
  return WaitUntil([tween] { return !tween.IsActive(); }, std::move(token));
}
inline Wait<true> WaitFor(const Sequence& sequence, CancellationToken token = {}) {
  return WaitUntil([sequence] { return !sequence.IsActive(); }, std::move(token));
}

}  // namespace mf
