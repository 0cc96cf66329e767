#pragma once
#include <string_view>

namespace mf {

class Animator;

class AnimatorExtensions {
public:
  // Length in seconds of the first clip of the animator's controller named `clipName`;
  // 0 when there is none (or no animator or controller).
  static float GetClipLength(const Animator* animator, std::string_view clipName);
  static float GetClipLength(const Animator& animator, std::string_view clipName) {
    return GetClipLength(&animator, clipName);
  }
};

}  // namespace mf
