#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace mf {

// The second touch marker: always placed, it fades in on a press and out on a release, so
// only touches show. Switched off, it stays transparent.
class CheatHandCursorV2 : public Component {
public:
  void SetCursor(RectTransform* cursor);
  bool Visible() const { return _visible; }
  bool Pressed() const { return _wasPressed; }
  // Flips the switch; switching off stops the fades and makes it transparent. Switching
  // on shows nothing until the next press.
  void SwitchVisibility();

protected:
  // When created: takes the opacity group and sets the opacity from the switch.
  void Awake() override;
  // Every frame: reads the first touch, fades on a press or release, follows it.
  void Update() override;

private:
  ObjectRef<RectTransform> _cursor;
  ObjectRef<CanvasGroup> _cg;
  bool _visible = false;
  bool _wasPressed = false;
  Tween _fade;
};

}  // namespace mf
