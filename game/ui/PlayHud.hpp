#pragma once

namespace mf {

class Canvas;
class GameObject;
class UIGoals;
class UIManager;
class UIMovesTracker;
class World;

// The play screen's interface as this game looks: the goals panel at the top left, the
// moves counter at the top right, a layer for the flying goal icons, and the UI manager
// listing both elements for the action phase. Scenes build it in code; the game manager
// (or whoever runs the level) calls Init on the manager and links the moves tracker.
class PlayHud {
public:
  struct Built {
    UIManager* Manager = nullptr;
    Canvas* HudCanvas = nullptr;
    Canvas* CommonNeedsCanvas = nullptr;
    UIGoals* Goals = nullptr;
    UIMovesTracker* Moves = nullptr;
  };
  static Built Build(World& world);

  // The parts alone, under any element of a canvas. Both come alive hidden.
  static UIGoals& BuildGoalsPanel(GameObject& parent, int rows = 4);
  static UIMovesTracker& BuildMovesDisplay(GameObject& parent);
};

}  // namespace mf
