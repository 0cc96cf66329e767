/*
 * Displays the moves counter and resets it for each level. Initialize undoes what the previous
 * level left on positions, scales and opacity; UpdateMovesLeft then writes each count, bounces it,
 * recolours it and brings up the low-moves back. While unlimited moves are active there is no
 * bounce and the colour is chosen differently. StartDefeatAnimation stores a callback that runs
 * when the animator reports its end, or at once without an animator. MoveToVictoryScreenLocation
 * makes Show do nothing until the action phase is entered.
 */
#include "game/ui/UIMovesTracker.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/MovesLeftTextHolder.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

const int UIMovesTracker::DefeatKeyHash = Animator::StringToHash("defeat");

// [SECTION] Design-time values

void UIMovesTracker::SetContentHolderCG(CanvasGroup* group) { _contentHolderCG = group; }
void UIMovesTracker::SetTitleTextCg(CanvasGroup* group) { _titleTextCg = group; }
void UIMovesTracker::SetBackForLowMovesLeft(TweenAnimatedUIElement* back) { _backForLowMovesLeft = back; }
void UIMovesTracker::SetUnlimitedMovesIcon(Image* icon) { _unlimitedMovesIcon = icon; }
void UIMovesTracker::SetMovesLeft(MovesLeftTextHolder* holder) {
  _movesLeft = holder;
  _currentMovesLeftHolder = holder;
}
void UIMovesTracker::SetScalingTransform(RectTransform* rect) { _scalingTransform = rect; }
void UIMovesTracker::SetInitLocation(RectTransform* rect) { _initLocation = rect; }

void UIMovesTracker::SetDefeatAnimator(Animator* animator) {
  _defeatAnimator = animator;
  // Releasing the old subscription first stops a replaced animator from reporting here; passing
  // null only disconnects.
  _animatorEvents.Reset();
  if (!animator) return;
  _animatorEvents = animator->EventFired.Subscribe([this](const std::string& method) {
    if (method == "DefeatAnimationComplete") DefeatAnimationComplete();
    if (method == "HideAnimationComplete") HideAnimationComplete();
  });
}

MovesLeftTextHolder* UIMovesTracker::CurrentMovesLeftHolder() const { return _currentMovesLeftHolder.Get(); }

void UIMovesTracker::Awake() {
  TweenAnimatedUIElement::Awake();
  _currentMovesLeftHolder = _movesLeft;
  OnAwake();
}

// [SECTION] Showing

void UIMovesTracker::Show() {
  UIManager* ui = UIManager::Instance.Get();
  // The state being entered is what counts. Without a UI manager this is false, so a counter
  // hidden after a victory stays hidden.
  bool enteringPlay = ui && ui->NextState() == UIState::ActionPhase;
  if (_hiddenUntilNextActionPhase && !enteringPlay) return;
  TweenAnimatedUIElement::Show();
  _hiddenUntilNextActionPhase = false;
}

Tween UIMovesTracker::MoveToVictoryScreenLocation() {
  _hiddenUntilNextActionPhase = true;
  Hide();
  return {};
}

// [SECTION] Counting

void UIMovesTracker::Initialize(int initMoves) {
  // StartDefeatAnimation switches the animator on. It goes off before the resets below, so that it
  // cannot keep driving the values they restore.
  if (Animator* animator = _defeatAnimator.Get()) animator->SetEnabled(false);
  _currentMovesLeftHolder = _movesLeft;
  if (TweenAnimatedUIElement* back = _backForLowMovesLeft.Get()) back->InstantHide();
  if (Image* icon = _unlimitedMovesIcon.Get()) {
    icon->SetEnabled(false);
    glm::vec4 c = icon->GetColor();
    // Only the opacity is restored; the icon keeps its own colour.
    icon->SetColor({c.r, c.g, c.b, 1.f});
  }
  if (MovesLeftTextHolder* holder = _movesLeft.Get()) {
    if (RectTransform* rect = holder->Rectangle()) {
      // A zero vector stands for a position not recorded yet. Once one is stored, say {12, -40},
      // later calls put the label back there.
      if (glm::length(_initMovesLeftPosition) < 0.00001f)
        _initMovesLeftPosition = rect->AnchoredPosition();
      else
        rect->SetAnchoredPosition(_initMovesLeftPosition);
    }
    holder->GetTransform().SetLocalScale(glm::vec3(1.f));
    if (CanvasGroup* cg = holder->OpacityGroup()) cg->SetAlpha(1.f);
  }
  GetTransform().SetLocalScale(glm::vec3(1.f));
  if (RectTransform* scaling = _scalingTransform.Get())
    if (RectTransform* home = _initLocation.Get()) scaling->SetAnchoredPosition(home->AnchoredPosition());
  UpdateMovesLeft(initMoves, true);
  ApplyColorRule(initMoves);
  if (CanvasGroup* title = _titleTextCg.Get()) title->SetAlpha(1.f);
}

void UIMovesTracker::UpdateMovesLeft(int movesLeft, bool firstUpdate) {
  if (MovesLeftTextHolder* holder = _currentMovesLeftHolder.Get()) holder->SetValue(std::to_string(movesLeft));
  // The first count of a level is a starting value, not a change, so it does not bounce.
  if (!firstUpdate && !_unlimitedMovesActive) {
    if (RectTransform* scaling = _scalingTransform.Get()) {
      // A killed punch can leave the scale part-way, so it returns to 1 before the next one
      // starts; otherwise quick updates would bounce from a distorted size.
      if (_punchTween.IsActive()) _punchTween.Kill();
      Transform& t = scaling->GetTransform();
      t.SetLocalScale(glm::vec3(1.f));
      const BounceConfiguration& b = _bounceOnUpdateMoves;
      _punchTween = Tweens::PunchScale(t, b.Punch(), b.Duration(), b.Vibrato(), b.Elasticity());
    }
  }
  ApplyColorRule(movesLeft);
  // The threshold itself counts as low: with 5, the back comes up at 5 and is asked to show again
  // at 4. The first update is checked too, so a level that starts that low shows it at once.
  if (_movesLeftForBackActivation >= movesLeft)
    if (TweenAnimatedUIElement* back = _backForLowMovesLeft.Get()) back->Show();
}

void UIMovesTracker::ApplyColorRule(int movesLeft) {
  // Sorting a copy lets the table be given in any order. The sort is stable, so of two entries
  // with the same threshold the one listed first is found first.
  std::vector<MovesLeftToColor> sorted = _movesLeftToColors;
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.MovesLeft < b.MovesLeft; });
  // This stays null, and the label keeps its colour, when the table has fewer than two entries;
  // with unlimited moves one entry is enough.
  const MovesLeftToColor* chosen = nullptr;
  if (_unlimitedMovesActive) {
    if (!sorted.empty()) chosen = &sorted.back();
  } else if (sorted.size() >= 2) {
    // Takes the lowest threshold that is not below the count: with entries at 3, 5 and 10, a count
    // of 3 uses the first, 4 uses the second, and 12 lies above them all and falls back to the
    // last.
    auto it = std::find_if(sorted.begin(), sorted.end(), [&](auto& e) { return e.MovesLeft >= movesLeft; });
    chosen = it != sorted.end() ? &*it : &sorted.back();
  }
  // A colour with all four components zero counts as not set and leaves the label unchanged.
  if (!chosen || chosen->Color == glm::vec4(0.f)) return;
  if (MovesLeftTextHolder* holder = _movesLeft.Get())
    if (Label* label = holder->Text()) label->SetColor(chosen->Color);
}

void UIMovesTracker::UpdateVisibility(bool visible) {
  if (CanvasGroup* cg = _contentHolderCG.Get()) cg->SetAlpha(visible ? 1.f : 0.f);
}

void UIMovesTracker::UpdateUnlimitedMoves(bool unlimitedMoves) {
  // The flag also steers the bounce and the colour rule, which take it into account at the next
  // count.
  _unlimitedMovesActive = unlimitedMoves;
  if (MovesLeftTextHolder* holder = _movesLeft.Get())
    if (Label* label = holder->Text()) label->SetEnabled(!unlimitedMoves);
  if (Image* icon = _unlimitedMovesIcon.Get()) icon->SetEnabled(unlimitedMoves);
}

// [SECTION] Defeat

void UIMovesTracker::StartDefeatAnimation(std::function<void()> onComplete) {
  // Stored before anything else, because without an animator the completion runs inside this very
  // call.
  OnComplete = std::move(onComplete);
  Animator* animator = _defeatAnimator.Get();
  // Initialize left the animator disabled, so it is enabled before the trigger is set.
  if (animator) animator->SetEnabled(true);
  if (TweenAnimatedUIElement* back = _backForLowMovesLeft.Get()) back->Hide();
  if (animator) {
    animator->SetTrigger(DefeatKeyHash);
  } else {
    // No animation can report its end: the loss must still reach the lose screen.
    DefeatAnimationComplete();
  }
}

void UIMovesTracker::DefeatAnimationComplete() {
  if (OnComplete) OnComplete();
}

void UIMovesTracker::HideAnimationComplete() {
  // The animator rests again until the next defeat enables it.
  if (Animator* animator = _defeatAnimator.Get()) animator->SetEnabled(false);
}

}  // namespace mf
