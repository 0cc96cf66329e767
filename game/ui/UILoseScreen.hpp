#pragma once
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/UIElement.hpp"

namespace mf {

class Animator;
class Button;
class GameObject;
class UIMissedGoals;

// The lose screen, shown when the UI enters Lose: it animates in with its text about the
// exhausted moves and offers a retry button after a short pause. Retrying plays the hide
// animations and then restarts the same level.
class UILoseScreen : public UIElement {
public:
  static const int ShowKeyHash;  // state "Show"
  static const int HideKeyHash;  // trigger and state "Hide"
  static constexpr const char* EndHideMethod = "OnEndHideAnim";
  // Game seconds before the retry button appears.
  static constexpr float RetryDelay = 0.45f;

  // [SECTION] Design-time values, set before the screen comes alive
  void SetAnimator(Animator* animator);
  // The retry button; its animator with the states "Show" and "Hide" is the one on the
  // button's object or below it unless given.
  void SetRetryButton(Button* button, Animator* buttonAnimator = nullptr);
  void SetTextMoves(GameObject* text);
  // The row naming the goals left open, refilled at every Show.
  void SetMissedGoals(UIMissedGoals* missed);

  // Called by the UI manager when Lose is entered.
  void Show() override;
  // The retry button's click; a second click while hiding is ignored.
  void OnBtnClick();
  // End of the screen's hide animation: deactivates and restarts the level.
  void OnEndHideAnim();

  bool IsHiding() const { return _hiding; }
  Button* RetryButton() const;

  // [SECTION] Default look: the screen over the whole of `parent`.
  static UILoseScreen& Create(GameObject& parent);

protected:
  // When created: listens to the retry button and the animator until destroyed. Must not
  // show anything.
  void Awake() override;
  // On destruction: stops listening.
  void OnDestroy() override { _listening.Clear(); }
  // Each frame while shown: a tap skips the retry pause when the player asked for it.
  void Update() override;

private:
  void Listen();
  void ShowRetryButton();

  ObjectRef<Animator> _animator;
  ObjectRef<Button> _btnRetry;
  ObjectRef<Animator> _btnRetryAnimator;
  ObjectRef<GameObject> _textMoves;
  ObjectRef<UIMissedGoals> _missedGoals;
  bool _hiding = false;
  Subscriptions _listening;
  bool _awoken = false;
};

}  // namespace mf
