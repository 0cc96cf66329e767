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

  // The start screen's layout in canvas units (1080 wide): a top bar with the coin counter,
  // the gear and the game's mark; at the bottom the play button, the level number above it
  // and the trophy strip above that. The road's current node sits between the two.
  static constexpr float HeaderHeight = 440.f;   // from the top edge
  static constexpr float HeaderOverhang = 60.f;  // the bar's rounding, above the top edge
  static constexpr float CounterY = 110.f;       // centre of the coin counter and gear, from the top
  static constexpr float MarkY = 300.f;          // centre of the mark, from the top
  static constexpr float PlayButtonY = 260.f;    // centres from the bottom edge
  static constexpr float LevelIndicatorY = 450.f;
  static constexpr float TrophyStripY = 590.f;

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
