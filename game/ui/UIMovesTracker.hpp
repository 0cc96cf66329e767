#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Tween.hpp"
#include "game/content/BounceConfiguration.hpp"
#include "game/flow/MovesView.hpp"
#include "game/ui/MovesLeftToColor.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class Animator;
class CanvasGroup;
class Image;
class MovesLeftTextHolder;
class RectTransform;

// The on-screen moves counter of a level, driven entirely by the moves tracker: the
// number, its bounce and colour, the low-moves back, the unlimited icon, the defeat
// animation, and hiding after a victory until the next level is played.
class UIMovesTracker : public TweenAnimatedUIElement, public MovesView {
public:
  // Hash of the defeat animation's trigger, "defeat".
  static const int DefeatKeyHash;

  // [SECTION] Design-time values
  void SetContentHolderCG(CanvasGroup* group);
  void SetTitleTextCg(CanvasGroup* group);
  void SetMovesLeftForBackActivation(int threshold) { _movesLeftForBackActivation = threshold; }
  void SetBackForLowMovesLeft(TweenAnimatedUIElement* back);
  void SetUnlimitedMovesIcon(Image* icon);
  // Its clips report the ends through the clip events "DefeatAnimationComplete" and
  // "HideAnimationComplete".
  void SetDefeatAnimator(Animator* animator);
  void SetMovesLeftToColors(std::vector<MovesLeftToColor> table) { _movesLeftToColors = std::move(table); }
  void SetMovesLeft(MovesLeftTextHolder* holder);
  void SetScalingTransform(RectTransform* rect);
  void SetBounceOnUpdateMoves(const BounceConfiguration& bounce) { _bounceOnUpdateMoves = bounce; }
  void SetInitLocation(RectTransform* rect);

  // [SECTION] Called by the moves tracker
  void Initialize(int initMoves) override;
  void UpdateMovesLeft(int movesLeft, bool firstUpdate) override;
  // Only the opacity changes: the counter stays active and keeps counting.
  void UpdateVisibility(bool visible) override;
  void UpdateUnlimitedMoves(bool unlimitedMoves) override;
  void StartDefeatAnimation(std::function<void()> onComplete) override;
  // Hides the counter until the next action phase; returns no tween.
  Tween MoveToVictoryScreenLocation() override;

  // After a victory the counter stays hidden in every state until ActionPhase is entered.
  void Show() override;

  // [SECTION] End-of-animation notifications of the defeat animator
  void DefeatAnimationComplete();
  void HideAnimationComplete();

  // [SECTION] State
  bool HiddenUntilNextActionPhase() const { return _hiddenUntilNextActionPhase; }
  bool UnlimitedMovesActive() const { return _unlimitedMovesActive; }
  MovesLeftTextHolder* CurrentMovesLeftHolder() const;
  Tween PunchTween() const { return _punchTween; }
  std::function<void()> OnComplete;

protected:
  // When created: the number label becomes the current holder. Must not touch others.
  void Awake() override;
  // Hook for variants, run at the end of Awake; empty here.
  virtual void OnAwake() {}

private:
  void ApplyColorRule(int movesLeft);

  ObjectRef<CanvasGroup> _contentHolderCG;
  ObjectRef<CanvasGroup> _titleTextCg;
  int _movesLeftForBackActivation = 0;
  ObjectRef<TweenAnimatedUIElement> _backForLowMovesLeft;
  ObjectRef<Image> _unlimitedMovesIcon;
  ObjectRef<Animator> _defeatAnimator;
  std::vector<MovesLeftToColor> _movesLeftToColors;
  ObjectRef<MovesLeftTextHolder> _movesLeft;
  ObjectRef<RectTransform> _scalingTransform;
  BounceConfiguration _bounceOnUpdateMoves;
  ObjectRef<RectTransform> _initLocation;
  bool _hiddenUntilNextActionPhase = false;
  bool _unlimitedMovesActive = false;
  glm::vec2 _initMovesLeftPosition{0.f};
  ObjectRef<MovesLeftTextHolder> _currentMovesLeftHolder;
  Tween _punchTween;
  Subscription _animatorEvents;
};

}  // namespace mf
