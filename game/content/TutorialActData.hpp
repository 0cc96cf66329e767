#pragma once
#include <cstdint>
#include <string>

namespace mf {

class JsonReader;

// The per-level tutorial act of a level file and its settings: either the act's name
// ("TutorialControls", "TutorialWoodenCoin") or {"Act": name, settings...}.
struct TutorialActData {
  static constexpr const char* Controls = "TutorialControls";
  static constexpr const char* WoodenCoin = "TutorialWoodenCoin";

  std::string Act;  // empty: no act
  // TutorialControls: hints shown in all, and the pause before each.
  int32_t TimesHintShown = 3;
  float Delay = 1.f;
  // TutorialWoodenCoin: pause between the marker and the hand.
  float DelayBeforeHand = 1.f;

  bool Empty() const { return Act.empty(); }
  static TutorialActData FromJson(const JsonReader& r);
};

}  // namespace mf
