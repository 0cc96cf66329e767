#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"

namespace mf {

class Animator;
class AnimatorController;
class CanvasGroup;
class LevelTransitionEventCaptor;
class Transform;
class World;

// The full-screen curtain that hides the world while one level is replaced by another.
// Its animator is authored content: this class only starts the "Show" state, sets the
// "hide" trigger and relays the moment the show animation has covered the screen.
class LevelTransitionController : public Component {
public:
  static inline ObjectRef<LevelTransitionController> Instance;
  static const int HideParamKeyHash;      // the trigger "hide"
  static const int ShowAnimationKeyHash;  // the state "Show"

  // [SECTION] Design-time values, set before the object comes alive
  void SetScreenAnimator(Animator* animator);
  void SetEventCaptor(LevelTransitionEventCaptor* captor);
  // The group whose opacity the curtain's clips drive; while it is visible it blocks
  // touches, so nothing under a closing curtain can be pressed.
  void SetCurtainGroup(CanvasGroup* group);

  // Enters the UI's LoadingScreen state, keeps `onComplete` (replacing one still waiting),
  // clears a stale "hide" trigger and plays "Show" from its beginning.
  void ShowScreen(std::function<void()> onComplete);
  // Sets the "hide" trigger: the authored state machine uncovers the screen.
  void HideScreen();
  // Raised every time the show animation reaches its covered point.
  Event<> ShownEvent;

  bool HasPendingCallback() const { return static_cast<bool>(_onShowWithoutLogoCompleteAction); }

  // [SECTION] Default look
  // The curtain's authored state machine: "Show" fades the curtain in and marks the
  // covered point at its end; "hide" (once the show has ended) fades it out.
  static std::shared_ptr<const AnimatorController> DefaultController();
  // A curtain on a canvas of its own above every other layer, covering the screen.
  static LevelTransitionController& Create(World& world, Transform* parent = nullptr);

protected:
  // When created: takes the process-wide slot and listens to the captor. Must not play.
  void Awake() override;
  // Once, when first active: plays "Show" so every scene starts covered.
  void Start() override;
  // Every frame: lets touches through only while the curtain is fully open.
  void LateUpdate() override;
  // On destruction: stops listening to the captor.
  void OnDestroy() override { _captorSubscription.Reset(); }

private:
  void Subscribe();
  void OnShowWithoutLogoComplete();

  ObjectRef<Animator> _screenAnimator;
  ObjectRef<LevelTransitionEventCaptor> _eventCaptor;
  ObjectRef<CanvasGroup> _curtainGroup;
  std::function<void()> _onShowWithoutLogoCompleteAction;
  Subscription _captorSubscription;
  bool _awoken = false;
};

}  // namespace mf
