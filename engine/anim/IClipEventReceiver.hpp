#pragma once
#include <string_view>

namespace mf {

// Clip events call named methods of the game: every component implementing this on the
// object of the playing ClipPlayer or Animator receives every event of its clips and runs
// the method of that name (names it does not know are ignored).
//
//   class Coin : public Component, public IClipEventReceiver {
//     void OnClipEvent(std::string_view method) override {
//       if (method == "OnMiddleFlip") OnMiddleFlip();
//     }
//   };
class IClipEventReceiver {
public:
  virtual ~IClipEventReceiver() = default;
  // During the animation step, after LateUpdate. May play clips, set triggers, destroy
  // objects (deferred as always).
  virtual void OnClipEvent(std::string_view method) = 0;
};

}  // namespace mf
