#pragma once
#include <cstdint>
#include <string_view>

namespace mf {

// The screens the game flow can ask the UI for; the values are part of the design data.
enum class UIState : int32_t {
  Start = 0,          // between levels: road map and the play button
  ActionPhase = 1,    // a level is being played
  Lose = 2,           // the lose screen
  Finish = 3,         // the win screen
  LoadingScreen = 4,  // the transition curtain covers the screen
};

constexpr std::string_view UIStateName(UIState state) {
  switch (state) {
    case UIState::Start: return "Start";
    case UIState::ActionPhase: return "ActionPhase";
    case UIState::Lose: return "Lose";
    case UIState::Finish: return "Finish";
    case UIState::LoadingScreen: return "LoadingScreen";
  }
  return "Unknown";
}

}  // namespace mf
