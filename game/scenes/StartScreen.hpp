#pragma once
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/uikit/TweenAnimatedUIElement.hpp"

namespace mf {

class Button;
class GameObject;

// The screen between levels: the game's name and the play button, which starts the saved
// level through the UI manager (OnStartGameClick). The level indicator and the coin counter
// are elements of their own, shown with it. The road map will live here.
class StartScreen : public TweenAnimatedUIElement {
public:
  void SetPlayButton(Button* button);
  Button* PlayButton() const;

  // Animated show. The play button is offered only while the catalogue has a level for
  // the saved index; otherwise the start screen's message says why there is none.
  void Show() override;
  void Hide() override;
  // The play button's click: starts the level once per showing of the screen.
  void OnPlayClick();

  // [SECTION] Default look: the whole of `parent`, the name at the top, the button below.
  static StartScreen& Create(GameObject& parent);

protected:
  // When created: listens to the play button until destroyed. Must not show anything.
  void Awake() override;
  // On destruction: stops listening.
  void OnDestroy() override { _click.Reset(); }

private:
  void Listen();

  ObjectRef<Button> _playButton;
  Subscription _click;
  bool _clicked = false;
  bool _awoken = false;
};

}  // namespace mf
