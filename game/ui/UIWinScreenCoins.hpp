#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Animator;
class AnimatorController;
class GameObject;
class Label;
class RectTransform;

// The win screen's reward counter: pops in showing the level reward with a plus sign and
// tells the win screen when its show animation has ended.
class UIWinScreenCoins : public Component {
public:
  static const int CoinShowHash;  // the state "CoinShow"
  static const int CoinHideHash;  // the state "CoinHide"
  // The clip event at the end of "CoinShow".
  static constexpr const char* ShowCompleteMethod = "OnShowComplete";

  // [SECTION] Design-time values
  void SetAnimator(Animator* animator);
  void SetText(Label* label);
  // One placeholder for the amount; "+{0}" by default.
  void SetTextFormat(std::string format) { _textFormat = std::move(format); }

  // Shows the reward (the game manager's CoinsAddByLevel) and plays "CoinShow";
  // `onComplete` runs once, when that animation ends.
  void Show(std::function<void()> onComplete);
  // Plays "CoinHide".
  void Hide();
  // End of the "CoinShow" animation: runs the remembered action, at most once per Show.
  void OnShowComplete();

  int32_t CurrentAmount() const { return _currentAmount; }
  Label* Text() const;

  // [SECTION] Default look
  static std::shared_ptr<const AnimatorController> DefaultController();
  static UIWinScreenCoins& Create(GameObject& parent);

protected:
  // When created: takes its rectangle and position and listens to its animator. Must not
  // play anything.
  void Awake() override;
  // On destruction: stops listening to the animator.
  void OnDestroy() override { _animatorEvents.Reset(); }

private:
  void ListenToAnimator();

  ObjectRef<Animator> _animator;
  ObjectRef<Label> _text;
  std::string _textFormat = "+{0}";
  ObjectRef<RectTransform> _rectTransform;
  std::function<void()> _onShowCompleteAction;
  glm::vec3 _initPosition{0.f};
  int32_t _currentAmount = 0;
  Subscription _animatorEvents;
  bool _awoken = false;
};

}  // namespace mf
