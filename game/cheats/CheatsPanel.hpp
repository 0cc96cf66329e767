#pragma once

namespace mf {

class Button;
class CheatHandCursor;
class CheatHandCursorV2;
class EzCheats;
class EzCheatsWindow;
class UIFps;
class World;

// The testers' cheats panel in the game scene: the panel with its window, the two touch
// markers, the frame-rate label and the overlay buttons, on a layer of their own above the
// menus (so hiding the interface leaves them). Players never get it: the scene builds it
// only when the program enabled it (mintfall --cheats, or any debug build).
class CheatsPanel {
public:
  struct Built {
    EzCheats* Panel = nullptr;
    EzCheatsWindow* Window = nullptr;
    CheatHandCursor* Cursor = nullptr;
    CheatHandCursorV2* CursorV2 = nullptr;
    UIFps* Fps = nullptr;
    Button* Win = nullptr;
    Button* Lose = nullptr;
    Button* Previous = nullptr;
    Button* Next = nullptr;
  };

  // Whether game scenes built from now on carry the panel, and whether it starts open.
  static void SetEnabled(bool enabled, bool startOpen = false);
  static bool Enabled() { return _enabled; }
  static bool StartsOpen() { return _startOpen; }
  // A build without NDEBUG: the panel is on without being asked for.
  static constexpr bool DebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
  }

  static Built Build(World& world);

private:
  static inline bool _enabled = false;
  static inline bool _startOpen = false;
};

}  // namespace mf
