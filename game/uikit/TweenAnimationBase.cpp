#include "game/uikit/TweenAnimationBase.hpp"

#include "engine/core/GameObject.hpp"

namespace mf {

Tween& TweenAnimationBase::Configure(Tween& tween) const {
  // Screen animations run on real time: a paused game still shows and hides its screens.
  return tween.SetDelay(_delay).SetEase(_ease).SetRealTime(true).SetLink(Owner());
}

}  // namespace mf
