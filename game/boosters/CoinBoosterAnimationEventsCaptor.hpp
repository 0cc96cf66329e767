#pragma once
#include <string_view>

#include "engine/anim/IClipEventReceiver.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace mf {

// Sits beside the booster coin's clip player and passes the drop clip's impact frame on.
class CoinBoosterAnimationEventsCaptor : public Component, public IClipEventReceiver {
public:
  Event<> OnCoinHitEvent;

  // Called by the drop clip at its impact frame; raises the event.
  void OnCoinHit() { OnCoinHitEvent.Raise(); }
  void OnClipEvent(std::string_view method) override {
    if (method == "OnCoinHit") OnCoinHit();
  }
};

}  // namespace mf
