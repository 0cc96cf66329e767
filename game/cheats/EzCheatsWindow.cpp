/*
 * Fills the cheats panel and connects the overlay buttons to the game. Start subscribes the
 * buttons first, then builds the static area and the page, and the page's callbacks act through
 * the references stored by the setters or through the game's shared instances, looked up at the
 * moment of the press. A press that finds no such object does nothing. The level names and the
 * dropdown share one order, which both launching a level and refreshing the selection depend on.
 */
#include "game/cheats/EzCheatsWindow.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/audio/MusicPlayer.hpp"
#include "game/cheats/CheatHandCursor.hpp"
#include "game/cheats/CheatHandCursorV2.hpp"
#include "game/cheats/EzCheats.hpp"
#include "game/cheats/UIFps.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LevelsContainer.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/ui/UIBoosters.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

void EzCheatsWindow::SetPanel(EzCheats* panel) { _ezCheats = panel; }

void EzCheatsWindow::SetCursors(CheatHandCursor* cursor, CheatHandCursorV2* cursorV2) {
  _cheatHandCursor = cursor;
  _cheatHandCursorV2 = cursorV2;
}

// Start subscribes to the buttons it finds set; one set later could still be shown and hidden from
// the page but would have no click listener.
void EzCheatsWindow::SetWinLoseButtons(Button* win, Button* lose) {
  _winButton = win;
  _loseButton = lose;
}

void EzCheatsWindow::SetLevelButtons(Button* previous, Button* next) {
  _previousLevelButton = previous;
  _nextLevelButton = next;
}

void EzCheatsWindow::SetFpsUi(UIFps* fps) { _fpsUi = fps; }

// Switches the button's whole object, not just the component. A missing button is ignored, so
// callers pass Get() unchecked.
void EzCheatsWindow::ShowObject(Button* button, bool shown) {
  if (button) button->Owner().SetActive(shown);
}

void EzCheatsWindow::AddBooster(BoosterType type) {
  // The panel adds the use and shows it on its button at once.
  if (UIBoosters* boosters = UIBoosters::Instance.Get()) {
    boosters->AddBooster(type);
    // Without this return the saved stock below would be raised as well for the same press.
    return;
  }
  PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
  if (!progress) return;
  // Reads the stock and writes it back one higher, so 2 uses become 3; None leaves everything as
  // it is.
  switch (type) {
    case BoosterType::Booster_1: progress->SetBooster1Uses(progress->Booster1Uses() + 1); break;
    case BoosterType::Booster_2: progress->SetBooster2Uses(progress->Booster2Uses() + 1); break;
    case BoosterType::Booster_3: progress->SetBooster3Uses(progress->Booster3Uses() + 1); break;
    case BoosterType::None: break;
  }
}

void EzCheatsWindow::Start() {
  // Each overlay button is optional, and one that is absent is simply not wired.
  if (Button* next = _nextLevelButton.Get())
    _subscriptions += next->OnClick.Subscribe([] {
      if (GameManager* manager = GameManager::Instance.Get()) manager->MoveToNextLevel();
    });
  if (Button* previous = _previousLevelButton.Get())
    _subscriptions += previous->OnClick.Subscribe([] {
      if (GameManager* manager = GameManager::Instance.Get()) manager->MoveToPreviousLevel();
    });
  // The callbacks copy this reference instead of a raw pointer, so each press checks that the
  // panel still exists.
  ObjectRef<EzCheats> panelRef = _ezCheats;
  if (Button* win = _winButton.Get())
    _subscriptions += win->OnClick.Subscribe([panelRef] {
      if (EzCheats* p = panelRef.Get()) p->Win();
    });
  if (Button* lose = _loseButton.Get())
    _subscriptions += lose->OnClick.Subscribe([panelRef] {
      if (EzCheats* p = panelRef.Get()) p->Lose();
    });

  EzCheats* panel = _ezCheats.Get();
  // The overlay buttons are wired by now and work without a panel. Stopping here is also what lets
  // BuildGeneralTab dereference the panel unchecked.
  if (!panel) return;
  panel->AddStaticTab().Button("Restart", [] {
    if (GameManager* manager = GameManager::Instance.Get()) manager->Restart();
  });
  BuildGeneralTab();
  // Must come after BuildGeneralTab: _generalTab is null until the AddTab call there has been
  // given it to fill.
  _subscriptions += _generalTab->Shown.Subscribe([this] { RefreshGeneralTab(); });
  // Opened last, so the page and its refresh listener are already in place when the panel appears.
  if (_openOnStart) panel->Open();
}

void EzCheatsWindow::BuildGeneralTab() {
  EzCheats& panel = *_ezCheats.Get();
  EzCheatsBuildContext tab = panel.AddTab(_generalTab, "General");

  // Tutorials first, so a dropdown index is the level index StartByIndex takes.
  _levelNames.clear();
  const GameManager* manager = GameManager::Instance.Get();
  if (const LevelsContainer* catalogue = manager ? manager->LevelsContainer() : nullptr) {
    // A null entry still takes a slot, with an empty name, so later indices do not shift: after
    // two tutorials the first regular level is index 2 even if one of the tutorials is null.
    for (const auto& level : catalogue->Tutorials()) _levelNames.push_back(level ? level->Name : std::string());
    for (const auto& level : catalogue->Levels()) _levelNames.push_back(level ? level->Name : std::string());
  }
  // The level being played is identified by its object's name, which is expected to match a
  // catalogue name; without a level the name is empty.
  const Level* current = manager ? manager->CurLevel() : nullptr;
  const std::string currentName = current ? current->Owner().Name() : std::string();

  tab.XLayout().Label("Level Selection");
  tab.XLayout().Dropdown(_levelNames, currentName, nullptr, _levelSelectionDropdown).Button("Launch", [this] {
    // The dropdown pointer is read through the window at press time, since the same chain of calls
    // that creates this button also fills it in.
    GameManager* gm = GameManager::Instance.Get();
    if (gm && _levelSelectionDropdown) gm->StartByIndex(_levelSelectionDropdown->Selected());
  });

  // Hidden here to agree with the toggle below, which starts off.
  ShowObject(_previousLevelButton.Get(), false);
  ShowObject(_nextLevelButton.Get(), false);
  tab.XLayout().Toggle("Switch Prev/Next Level Buttons", false, [this](bool on) {
    ShowObject(_previousLevelButton.Get(), on);
    ShowObject(_nextLevelButton.Get(), on);
  });

  // Makes one callback per amount: topUp(50) adds nothing itself, it returns the function that
  // adds 50 when the button is pressed.
  auto topUp = [](int32_t amount) {
    return [amount] {
      if (GameManager* gm = GameManager::Instance.Get()) gm->TopUpWithUIRefresh(amount);
    };
  };
  tab.XLayout().Button("+50$", topUp(50)).Button("+250$", topUp(250)).Button("+1000$", topUp(1000));

  tab.XLayout()
      .Button("B1 + 1", [] { AddBooster(BoosterType::Booster_1); })
      .Button("B2 + 1", [] { AddBooster(BoosterType::Booster_2); })
      .Button("B3 + 1", [] { AddBooster(BoosterType::Booster_3); });

  ObjectRef<EzCheats> panelRef = &panel;
  // The toggle starts from the panel's present setting, so building the page does not change it.
  tab.XLayout().Toggle("Unlimited Moves", panel.UnlimitedMoves(), [panelRef](bool on) {
    if (EzCheats* p = panelRef.Get()) p->SetUnlimitedMoves(on);
  });

  tab.XLayout().Button("Reset Saves", [] {
    if (GameManager* gm = GameManager::Instance.Get()) gm->ResetSaves();
  });

  // The two markers and the interface switch flip; the toggle's own state is not used.
  tab.XLayout().Toggle("Switch Cheat Hand", false, [this](bool) {
    if (CheatHandCursor* cursor = _cheatHandCursor.Get()) cursor->SwitchVisibility();
  });
  tab.XLayout().Toggle("Switch Cheat Hand V2", false, [this](bool) {
    if (CheatHandCursorV2* cursor = _cheatHandCursorV2.Get()) cursor->SwitchVisibility();
  });
  tab.XLayout().Toggle("Switch UI Visibility", true, [](bool) {
    if (UIManager* ui = UIManager::Instance.Get()) ui->SwitchUIVisibility();
  });

  tab.XLayout().Toggle("Switch Level Transition", panel.SmoothLevelTransition(), [panelRef](bool on) {
    if (EzCheats* p = panelRef.Get()) p->SetSmoothLevelTransition(on);
  });

  // Hiding leaves the listeners from Start in place, so the buttons work as soon as the toggle
  // shows them.
  ShowObject(_winButton.Get(), false);
  ShowObject(_loseButton.Get(), false);
  tab.XLayout().Toggle("Switch Win/Lose Buttons", false, [this](bool on) {
    ShowObject(_winButton.Get(), on);
    ShowObject(_loseButton.Get(), on);
  });

  // Starts hidden to match the toggle's initial off state.
  if (UIFps* fps = _fpsUi.Get()) fps->Owner().SetActive(false);
  tab.XLayout()
      .Toggle("FPS", false,
              [this](bool on) {
                if (UIFps* fps = _fpsUi.Get()) fps->Owner().SetActive(on);
              })
      .Button("Next song", [] {
        if (MusicPlayer* music = MusicPlayer::Instance.Get()) music->PlayNext();
      });
}

// Finds the level by name and turns its position into the dropdown index: with two tutorials, the
// second regular level is index 3. If names repeat, the first one is selected; a name not in the
// list leaves the selection alone.
void EzCheatsWindow::RefreshGeneralTab() {
  const GameManager* manager = GameManager::Instance.Get();
  const Level* current = manager ? manager->CurLevel() : nullptr;
  if (!current || !_levelSelectionDropdown) return;
  auto it = std::find(_levelNames.begin(), _levelNames.end(), current->Owner().Name());
  if (it != _levelNames.end()) _levelSelectionDropdown->SetSelectedQuietly(static_cast<int>(it - _levelNames.begin()));
}

}  // namespace mf
