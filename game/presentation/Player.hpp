#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class GameObject;

// The player's marker in the world; it owns the confetti of a won level.
class Player : public Component {
public:
  static inline ObjectRef<Player> Instance;

  void SetFinishConfetti(GameObject* confetti) { _finishConfetti = confetti; }
  // Shows the confetti (the level calls this on victory).
  void FinishConfetti();
  // Hides it (the level calls this when it starts).
  void Reset();

  // A burst of confetti in front of `camera`, hidden, with its player.
  static Player& Create(GameObject& camera);

protected:
  // When created: takes the slot and hides the confetti.
  void Awake() override;

private:
  ObjectRef<GameObject> _finishConfetti;
};

}  // namespace mf
