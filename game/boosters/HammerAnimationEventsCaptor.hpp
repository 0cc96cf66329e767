#pragma once
#include <string_view>

#include "engine/anim/IClipEventReceiver.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace mf {

// Sits beside the hammer's animator and passes the strike clip's impact frame on.
class HammerAnimationEventsCaptor : public Component, public IClipEventReceiver {
public:
  Event<> OnHammerHitCompleteEvent;

  // Called by the strike clip at its impact frame; raises the event.
  void OnHammerHitComplete() { OnHammerHitCompleteEvent.Raise(); }
  void OnClipEvent(std::string_view method) override {
    if (method == "OnHammerHitComplete") OnHammerHitComplete();
  }
};

}  // namespace mf
