#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/cheats/EzCheats.hpp"

namespace mf {

class CheatControl;

// Draws the cheats panel with Dear ImGui each frame there is a window: the open button at
// the left edge while the panel is closed, else the panel with its close button, its
// static area, the page selectors (from two pages on) and the page in view. Every press
// goes through the panel's retained controls, in the next frame's update.
class EzCheatsView : public Component {
public:
  void SetPanel(EzCheats* panel);

protected:
  // While active: draws inside the UI renderer's overlay step.
  void OnEnable() override;
  void OnDisable() override;
  // Every frame: runs what was pressed in the last drawn frame. The game changes levels and
  // screens in its update, never while a frame is being drawn.
  void Update() override;

private:
  void Draw();
  void DrawControl(CheatControl& control);
  void Later(std::function<void()> action) { _pending.push_back(std::move(action)); }

  ObjectRef<EzCheats> _panel;
  Subscription _overlay;
  std::vector<std::function<void()>> _pending;
};

}  // namespace mf
