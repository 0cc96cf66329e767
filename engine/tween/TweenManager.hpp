#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace mf {

namespace detail {
class TweenCore;
}

// Steps every running tween and sequence once per frame. The frame driver calls
// `TweenManager::Get().Step(Time::DeltaTime(), Time::RealDeltaTime())` at the tween step
// (after tasks, before LateUpdate). A tween made since the last step advances by the whole
// delta of its first step; one made inside a callback of a step waits for the next step.
class TweenManager {
public:
  static TweenManager& Get();

  void Step(float gameDelta, float realDelta);
  // Kills every tween and sequence; `complete` jumps each to its end first.
  void KillAll(bool complete = false);
  // Kills everything without callbacks and forgets it at once (end of a run, tests).
  void Clear();
  // Running top-level tweens and sequences (tweens inside sequences are not counted).
  size_t ActiveCount() const;

  // Used by Tweens and Sequence.
  void Add(std::shared_ptr<detail::TweenCore> core);

private:
  void Sweep();
  std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
  bool _stepping = false;
  bool _dirty = false;
};

}  // namespace mf
