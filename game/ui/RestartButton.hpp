#pragma once
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class Button;
class GameObject;

// The restart button shown during play: replays the current level, whose saved index is
// unchanged.
class RestartButton : public TweenAnimatedUIElement {
public:
  // The button whose click restarts; listened to from creation on.
  void SetButton(Button* button);
  void RestartLevel();

  // [SECTION] Default look: a round button at the bottom left of `parent`.
  static RestartButton& Create(GameObject& parent);

protected:
  // When created: listens to its button. Must not restart anything.
  void Awake() override;
  // On destruction: stops listening.
  void OnDestroy() override { _click.Reset(); }

private:
  void Listen();

  ObjectRef<Button> _button;
  Subscription _click;
  bool _awoken = false;
};

}  // namespace mf
