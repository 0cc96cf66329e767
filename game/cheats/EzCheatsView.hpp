#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/cheats/EzCheats.hpp"

namespace mf {

class CheatControl;

// Draws the cheats panel with Dear ImGui each frame there is a window: the open button at
// the left edge while the panel is closed, else the panel with its close button, its
// static area, the page selectors (from two pages on) and the page in view. Every press
// goes through the panel's retained controls.
class EzCheatsView : public Component {
public:
  void SetPanel(EzCheats* panel);

protected:
  // While active: draws inside the UI renderer's overlay step.
  void OnEnable() override;
  void OnDisable() override { _overlay.Reset(); }

private:
  void Draw();
  void DrawControl(CheatControl& control);

  ObjectRef<EzCheats> _panel;
  Subscription _overlay;
};

}  // namespace mf
