#pragma once
#include <string_view>

#include "engine/anim/IClipEventReceiver.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace mf {

// Sits on the curtain's animated object and relays the show animation's covered-point
// event ("ShowWithoutLogoComplete") to the transition controller.
class LevelTransitionEventCaptor : public Component, public IClipEventReceiver {
public:
  static constexpr std::string_view ShowCompleteMethod = "ShowWithoutLogoComplete";

  Event<> ShowWithoutLogoCompleteEvent;
  void ShowWithoutLogoComplete() { ShowWithoutLogoCompleteEvent.Raise(); }

  void OnClipEvent(std::string_view method) override {
    if (method == ShowCompleteMethod) ShowWithoutLogoComplete();
  }
};

}  // namespace mf
