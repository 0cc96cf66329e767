#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/ui/UIConfetti.hpp"
#include "game/uikit/UIElement.hpp"

namespace mf {

class Animator;
class AnimatorController;
class Button;
class GameObject;
class SoundProfile;
class UICoins;
class UIConfetti;
class UIWinScreenCoins;
class WinScreenJuice;

// One coin of the reward flight and the point it scatters to.
struct FlyCoin {
  ObjectRef<GameObject> Coin;
  glm::vec3 CustomInitPosition{0.f};
};

// The win screen, shown when the UI enters Finish. It only presents the reward the game
// manager has already saved: the reward counter pops in, as many coins as the reward fly
// into the coin counter, which counts up by one per coin, and a collect button appears
// after a delay. Collecting plays the hide animations and then finishes the level.
class UIWinScreen : public UIElement {
public:
  static inline ObjectRef<UIWinScreen> Instance;
  static const int ShowKeyHash;  // trigger and state "Show"
  static const int HideKeyHash;  // trigger and state "Hide"
  // The clip event at the end of the screen's hide animation.
  static constexpr const char* EndHideMethod = "OnEndHideAnim";
  // Seconds between the counter's pop and the coins appearing.
  static constexpr float SpawnDelay = 0.75f;

  // [SECTION] Design-time values, set before the screen comes alive
  void SetAnimator(Animator* animator);
  void SetWinScreenCoins(UIWinScreenCoins* coins);
  // The collect button; its animator with the states "Show" and "Hide" is the one on the
  // button's object or below it unless given.
  void SetCollectButton(Button* button, Animator* buttonAnimator = nullptr);
  void SetCanvas(GameObject* parentOfCoins);
  // Paper confetti that rains while the screen is shown (none when not set).
  void SetConfetti(UIConfetti* confetti) { _confetti = confetti; }
  static constexpr int ConfettiPieces = 90;
  // A registered template name; the plain coin image when empty or unknown.
  void SetCoinTemplate(std::string templateName) { _coinTemplate = std::move(templateName); }
  void SetCoinStartPos(GameObject* marker);
  void SetCoinNeedPos(GameObject* marker);
  void SetIncrementCoinsCounterSoundProfile(const SoundProfile* profile) {
    _incrementCoinsCounterSoundProfile = profile;
  }
  // The tuning to use; the settings' JuiceSettings.WinScreen when never set.
  void SetJuice(const WinScreenJuice* juice) { _juice = juice; }

  // Called by the UI manager when Finish is entered.
  void Show() override;
  // Called by the UI manager on every other state: a flight still running when the
  // screen is left another way than by collecting (cheats) stops with it, so it cannot
  // go on counting on the coin counter of the next screen.
  void Hide() override;
  // End of the screen's hide animation: stops the flight, removes its coins and tells the
  // UI manager that the end screen's button was pressed.
  void OnEndHideAnim();
  // The player's tap with "tap to skip" on: the count-up ends at once (every coin counted)
  // and the collect button comes without waiting. A tap before the flight began skips it
  // as soon as it begins.
  void SkipWaits();

  // [SECTION] State, for the flow and its tests
  const std::vector<FlyCoin>& ListCoins() const { return _listCoins; }
  const Sequence& CoinsToCounterSequence() const { return _coinsToCounterSequence; }
  bool ButtonClicked() const { return _buttonClicked; }
  Button* CollectButton() const;

  // [SECTION] Default look
  // Screen states "Show" and "Hide" on triggers of the same names, the hide ending with
  // OnEndHideAnim; shared with the lose screen.
  static std::shared_ptr<const AnimatorController> DefaultScreenController();
  // A button's states "Show" and "Hide".
  static std::shared_ptr<const AnimatorController> DefaultButtonController();
  // The screen over the whole of `parent`, flying its coins to `counter`.
  static UIWinScreen& Create(GameObject& parent, UICoins* counter);

protected:
  // When created: takes the process-wide slot and listens to the collect button and the
  // animator. Must not show anything.
  void Awake() override;
  // On destruction: stops listening.
  void OnDestroy() override { _listening.Clear(); }
  // Each frame while shown: a tap skips the waits when the player asked for it.
  void Update() override;

private:
  void Listen();
  void OnCollectClick();
  void ShowCollectButton();
  void SpawnCoins(float delay);
  GameObject* MakeCoin(GameObject* parent, const glm::vec3& position);
  void DestroyCoins();
  const WinScreenJuice* Juice() const;

  ObjectRef<Animator> _animator;
  ObjectRef<UIWinScreenCoins> _winScreenCoins;
  ObjectRef<Button> _btnCollect;
  ObjectRef<Animator> _btnCollectAnimator;
  ObjectRef<GameObject> _canvas;
  ObjectRef<UIConfetti> _confetti;
  std::string _coinTemplate;
  ObjectRef<GameObject> _coinStartPos;
  ObjectRef<GameObject> _coinNeedPos;
  const SoundProfile* _incrementCoinsCounterSoundProfile = nullptr;
  const WinScreenJuice* _juice = nullptr;
  std::vector<FlyCoin> _listCoins;
  bool _buttonClicked = false;
  bool _skipFlight = false;
  Sequence _coinsToCounterSequence;
  Subscriptions _listening;
  bool _awoken = false;
};

}  // namespace mf
