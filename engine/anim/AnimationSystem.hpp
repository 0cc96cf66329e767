#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mf {

class AnimationPlayer;

// Advances every active and enabled ClipPlayer and Animator. The frame driver calls
// `AnimationSystem::Get().Step(Time::DeltaTime())` after LateUpdate and before deferred
// destruction: clip events fire there, on game time (paused with the game clock).
// Players join when they become active and enabled and leave when they stop being so;
// one that joins during a step is first advanced by the next step. Players are advanced in
// the order they joined. A player that stops moving (its clip ended, no transition due)
// rests outside the step until something may move it again (see AnimationPlayer::Wake):
// most of a field's coins stand still most of the time.
class AnimationSystem {
public:
  static AnimationSystem& Get();

  void Step(float deltaTime);
  size_t PlayerCount() const { return _registered; }
  // Players whose pose still changes: `ambient` those marked as idle decoration, `moving`
  // the others (the main loop's pacing).
  void CountMoving(size_t& moving, size_t& ambient) const;

  void Register(AnimationPlayer* player);
  void Unregister(AnimationPlayer* player);
  // A resting player goes back into the step, in its place by joining order.
  void Wake(AnimationPlayer* player);

private:
  struct Entry {
    uint64_t Sequence;
    AnimationPlayer* Player;  // null: left or resting (a hole, closed after the step)
  };
  size_t Find(uint64_t sequence) const;
  void Leave(AnimationPlayer* player);

  std::vector<Entry> _entries;  // by sequence
  uint64_t _nextSequence = 0;
  size_t _registered = 0;
  size_t _cursor = 0;  // the entry being advanced during a step
  bool _stepping = false;
  bool _holes = false;
};

}  // namespace mf
