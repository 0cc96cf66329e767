/*
 * Fires the die trigger on a crystal coin's Animator and reports its destruction clip's length;
 * Coin reaches both through the visual matching its data.
 */
#include "game/field/EscapableCoinAnimator.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"

namespace mf {

void EscapableCoinAnimator::Awake() { _animator = GetComponent<Animator>(); }

// The fresh lookup covers calls made while the cached reference is empty, for example before
// Awake.
Animator* EscapableCoinAnimator::Controller() const { return _animator ? _animator.Get() : GetComponent<Animator>(); }

void EscapableCoinAnimator::Destroy() {
  if (Animator* animator = Controller()) animator->SetTrigger(DieTrigger);
}

float EscapableCoinAnimator::DestroyLength() const {
  const Animator* animator = Controller();
  return animator ? animator->ClipLength(DestroyClip) : 0.f;
}

}  // namespace mf
