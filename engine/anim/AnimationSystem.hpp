#pragma once
#include <cstddef>
#include <vector>

namespace mf {

class AnimationPlayer;

// Advances every active and enabled ClipPlayer and Animator. The frame driver calls
// `AnimationSystem::Get().Step(Time::DeltaTime())` after LateUpdate and before deferred
// destruction: clip events fire there, on game time (paused with the game clock).
// Players join when they become active and enabled and leave when they stop being so;
// one that joins during a step is first advanced by the next step.
class AnimationSystem {
public:
  static AnimationSystem& Get();

  void Step(float deltaTime);
  size_t PlayerCount() const;
  // Players whose pose still changes: `ambient` those marked as idle decoration, `moving`
  // the others (the main loop's pacing).
  void CountMoving(size_t& moving, size_t& ambient) const;

  void Register(AnimationPlayer* player);
  void Unregister(AnimationPlayer* player);

private:
  std::vector<AnimationPlayer*> _players;
  bool _stepping = false;
  bool _holes = false;
};

}  // namespace mf
