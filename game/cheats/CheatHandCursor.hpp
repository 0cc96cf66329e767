#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

// A touch marker for screen recordings: follows the first touch and shrinks while it is
// held. Shown and hidden as a whole object; without a touch it rests at the screen's
// lower-left corner.
class CheatHandCursor : public Component {
public:
  void SetCursor(RectTransform* cursor);
  void SetPressedScale(float scale) { _pressedScale = scale; }
  bool Visible() const { return _visible; }
  bool Pressed() const { return _wasPressed; }
  // Flips between shown and hidden; hiding stops the opacity tweens.
  void SwitchVisibility();

protected:
  // When created: takes the opacity group of the cursor's object.
  void Awake() override;
  // Every frame: reads the first touch, scales on a press or release, follows it.
  void Update() override;

private:
  float _pressedScale = 0.8f;
  ObjectRef<RectTransform> _cursor;
  ObjectRef<CanvasGroup> _cg;
  bool _visible = false;
  bool _wasPressed = false;
  Tween _scaleTween;
};

}  // namespace mf
