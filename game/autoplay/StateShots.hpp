#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/uikit/UIState.hpp"

namespace mf {

// Screenshots of the game's screens (mintfall --shot-on STATE=FILE): each is written once,
// when the UI has stayed in its state for a second, the first time it does. A state left
// sooner (the start screen a new player never sees) is waited for again at its next entry.
class StateShots {
public:
  // Writes the frame drawn so far as a PNG; false with `error` set when it cannot.
  using Writer = std::function<bool(const std::string& path, std::string& error)>;
  static constexpr double Delay = 1.0;  // seconds of game time in the state

  // Adds "STATE=FILE" (STATE one of Start, ActionPhase, Lose, Finish, Settings for the
  // open settings window, BoosterHint for the hint of a selected booster, or a tutorial
  // stage: "Tutorial1" for the first stage of the level "Tutorial 1", "Tutorial1.2" for its
  // second); returns "" or what is wrong with the request, for a usage error.
  std::string Add(std::string_view request);
  bool Empty() const { return _shots.empty(); }

  // Frame step with the UI's current state and the game time: writes the shots that are
  // due through the writer.
  void Frame(std::string_view screen, double now);
  void Frame(UIState state, double now) { Frame(UIStateName(state), now); }
  // A shot of this screen is still to be written: whoever plays must leave the screen be.
  bool Waiting(std::string_view screen) const;
  bool Waiting(UIState state) const { return Waiting(UIStateName(state)); }
  // What the player sees now: "Settings" while the settings window is open, a tutorial
  // stage's name while one shows, "BoosterHint" while a booster is selected, else the UI
  // state's name ("" without a UI).
  static std::string_view CurrentScreen();
  bool AllWritten() const;
  // A shot could not be written (its one line was printed).
  bool Failed() const { return _failed; }

  void SetWriter(Writer writer) { _writer = std::move(writer); }
  // Window runs: checks once per frame after everything is drawn (the last overlay) and
  // writes the back buffer. Keep the object alive while the loop runs.
  void Install();

private:
  struct Shot {
    std::string Screen;
    std::string Path;
    bool Written = false;
  };
  std::vector<Shot> _shots;
  Writer _writer;
  bool _tracking = false;
  std::string _screen;
  double _since = 0;
  bool _failed = false;
};

}  // namespace mf
