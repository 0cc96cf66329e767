/*
 * Forwards the clip lookup to the animator, answering 0 for a null one.
 */
#include "game/common/AnimatorExtensions.hpp"

#include "engine/anim/Animator.hpp"

namespace mf {

float AnimatorExtensions::GetClipLength(const Animator* animator, std::string_view clipName) {
  return animator ? animator->ClipLength(clipName) : 0.f;
}

}  // namespace mf
