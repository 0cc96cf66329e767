/*
 * Starts the barrel's death animation by firing a trigger on its Animator and reports the dying
 * clip's length, or 0 without an Animator.
 */
#include "game/field/BarrelObstacle.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"

namespace mf {

void BarrelObstacle::Awake() { _animator = GetComponent<Animator>(); }

// Looks the Animator up again while the cached reference is empty, as it is before Awake.
Animator* BarrelObstacle::Controller() const { return _animator ? _animator.Get() : GetComponent<Animator>(); }

void BarrelObstacle::Destroy() {
  if (Animator* animator = Controller()) animator->SetTrigger(DieTrigger);
}

float BarrelObstacle::DestroyLength() const {
  const Animator* animator = Controller();
  return animator ? animator->ClipLength(PrepareToDieClip) : 0.f;
}

}  // namespace mf
