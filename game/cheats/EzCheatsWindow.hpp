#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/Button.hpp"
#include "game/cheats/CheatHandCursor.hpp"
#include "game/cheats/CheatHandCursorV2.hpp"
#include "game/cheats/UIFps.hpp"
#include "game/content/BoosterType.hpp"

namespace mf {

class CheatControl;
class EzCheats;
class EzCheatsTab;
class GameObject;

// The testers' tools in the cheats panel: a static "Restart", and the "General" page to
// jump to any level (tutorials first), add coins and boosters, flip the switches, reset
// the saves, show a touch marker, hide the interface, show the frame rate and skip the song.
// It also owns the overlay buttons (previous and next level, win and lose), hidden until
// switched on from the page.
class EzCheatsWindow : public Component {
public:
  // [SECTION] Design-time references, set before the window first becomes active
  void SetPanel(EzCheats* panel);
  void SetCursors(CheatHandCursor* cursor, CheatHandCursorV2* cursorV2);
  void SetWinLoseButtons(Button* win, Button* lose);
  void SetLevelButtons(Button* previous, Button* next);
  void SetFpsUi(UIFps* fps);
  // Opens the panel once it is built (screenshots of the panel).
  void OpenOnStart() { _openOnStart = true; }

  // [SECTION] What the page holds
  const std::vector<std::string>& LevelNames() const { return _levelNames; }
  CheatControl* LevelSelectionDropdown() const { return _levelSelectionDropdown; }
  EzCheatsTab* GeneralTab() const { return _generalTab; }

  // Adds one use of a booster: through the booster panel, or to the saved stock without one.
  static void AddBooster(BoosterType type);

protected:
  // Before the first frame: builds the static area and the "General" page and wires the
  // overlay buttons. The game manager and the catalogue exist by then.
  void Start() override;
  // On destruction: drops the page's refresh and the level buttons' listeners.
  void OnDestroy() override { _subscriptions.Clear(); }

private:
  void BuildGeneralTab();
  // The page comes into view: the dropdown shows the level being played.
  void RefreshGeneralTab();
  static void ShowObject(Button* button, bool shown);

  ObjectRef<EzCheats> _ezCheats;
  ObjectRef<CheatHandCursor> _cheatHandCursor;
  ObjectRef<CheatHandCursorV2> _cheatHandCursorV2;
  ObjectRef<Button> _winButton, _loseButton;
  ObjectRef<Button> _previousLevelButton, _nextLevelButton;
  ObjectRef<UIFps> _fpsUi;
  EzCheatsTab* _generalTab = nullptr;
  std::vector<std::string> _levelNames;
  CheatControl* _levelSelectionDropdown = nullptr;
  bool _openOnStart = false;
  Subscriptions _subscriptions;
};

}  // namespace mf
