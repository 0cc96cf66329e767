#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/field/GridCoords.hpp"
#include "game/uikit/UIState.hpp"

namespace mf {

class NewTutorial;
class UIManager;

class Button;

// Plays the game as a player would, through the real input path: every action is a press
// injected at a screen point (Input::InjectPress) that the UI and the field handle as any
// touch. On the start screen it presses play, in play it taps the slot the simulator's bot
// chooses once the field accepts taps, on the win screen it collects and on the lose screen
// it retries. It counts the won levels and can end the run after a number of them.
class AutoplayBot : public Component {
public:
  enum class Strategy { Greedy, Random };
  // "greedy" or "random".
  static std::optional<Strategy> ParseStrategy(std::string_view name);

  void SetStrategy(Strategy strategy) { _strategy = strategy; }
  // The bot may use boosters: when one with a use left would advance the goals (the
  // simulator's choice, RulesBots::Booster), it presses its button and then touches its
  // target, as a player would.
  void SetUseBoosters(bool value) { _useBoosters = value; }
  // Ends the run (MainLoop::RequestQuit) once this many levels are won and saved; 0 plays on.
  void SetWinsToQuit(int32_t wins) { _winsToQuit = wins; }
  // While it returns true the bot presses nothing and does not quit (a screenshot of the
  // screen is still to be taken).
  void SetHold(std::function<bool()> hold) { _hold = std::move(hold); }
  // While this answers true, the bot opens the settings window from play (through its gear,
  // as a player would) and keeps it open; once false it closes it again.
  void SetSettingsWanted(std::function<bool()> wanted) { _settingsWanted = std::move(wanted); }
  // While this answers true, the bot selects a booster in play (the one it would use, else
  // the first it can pay for) even without SetUseBoosters, and then uses it.
  void SetBoosterHintWanted(std::function<bool()> wanted) { _boosterHintWanted = std::move(wanted); }
  // Where the bot's lines go ("autoplay: Level 2 won (win 4)"); stdout when never set.
  void SetReport(std::function<void(const std::string&)> report) { _report = std::move(report); }
  // Game seconds without anything to press after which the bot gives up: it reports one
  // line, marks the run failed and asks the loop to end.
  void SetPatience(double seconds) { _patience = seconds; }

  int32_t Wins() const { return _wins; }
  int32_t Presses() const { return _presses; }
  // The bot gave up (nothing to press for the patience's length).
  bool Failed() const { return _failed; }

  // Raised after every press, with the UI state it was made in.
  Event<UIState> Pressed;

  // A button that a press at its centre would click now: active, interactable and the
  // topmost UI element there (no curtain or other screen in the way).
  static bool Pressable(const Button* button);

protected:
  // Before its first frame: listens to the UI states. The scene is complete by then.
  void Start() override;
  // Every frame: at most one press, once the previous one has been handled. Must not
  // change the game other than through input.
  void Update() override;
  // On destruction: stops listening.
  void OnDestroy() override {
    _states.Reset();
    _stages.Reset();
  }
  void Listen();

private:
  void OnStateEntered(UIState state);
  bool TryPress(UIState state);
  bool PressButton(const Button* button);
  bool TapField();
  bool UseBooster();
  // While a staged tutorial runs: presses what its stage waits for (the skip area, or a
  // locked stage's target). `handled` is false when the bot may tap as it likes.
  bool FollowTutorial(bool& handled);
  bool TapSlot(GridCoords coords);
  void Press(glm::vec2 screenPoint);
  void Report(const std::string& line) const;
  std::string CurrentLevelName() const;

  Strategy _strategy = Strategy::Greedy;
  bool _useBoosters = false;
  std::optional<GridCoords> _boosterTarget;  // the slot to touch once the booster is chosen
  int32_t _winsToQuit = 0;
  std::function<bool()> _hold;
  std::function<bool()> _settingsWanted;
  std::function<bool()> _boosterHintWanted;
  std::function<void(const std::string&)> _report;
  double _patience = 600.0;
  int32_t _wins = 0;
  int32_t _presses = 0;
  int _waitFrames = 0;       // frames left before the next press may be made
  double _resumeAt = 0;      // game time before which no press is made
  double _lastProgress = 0;  // game time of the last press or state change
  bool _quitting = false;
  bool _failed = false;
  Subscription _states;
  ObjectRef<UIManager> _listenedTo;
  ObjectRef<NewTutorial> _tutorial;  // whose stages it reports
  Subscription _stages;  // the UI whose states it hears; the game scene may come later
};

}  // namespace mf
