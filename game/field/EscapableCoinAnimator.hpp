#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Animator;

// The animated visual of an escapable (crystal) coin: "die" plays its destruction.
class EscapableCoinAnimator : public Component {
public:
  static constexpr const char* DieTrigger = "die";
  static constexpr const char* DestroyClip = "CrystalObstacleDestroy";

  void Destroy();
  // Length of the destruction clip; 0 when the controller has none.
  float DestroyLength() const;
  // Finds the controller again, for a piece whose handles were renewed for reuse.
  void Rebind() { Awake(); }

protected:
  // When created: finds the animation controller on the same object. Must not play it.
  void Awake() override;

private:
  Animator* Controller() const;
  ObjectRef<Animator> _animator;
};

}  // namespace mf
