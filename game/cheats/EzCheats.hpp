#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/cheats/EzCheatsBuildContext.hpp"
#include "game/cheats/EzCheatsTab.hpp"
#include "game/cheats/EzCheatsTabSelectorButton.hpp"
#include "game/services/CheatsService.hpp"

namespace mf {

// The testers' cheats panel: a static area above named pages of controls, and the switches
// the game reads (unlimited moves, smooth level transitions). The controls are kept as data
// (CheatControl); EzCheatsView draws them with Dear ImGui when there is a window, and tests
// and headless runs find and press them by label through Find.
class EzCheats : public Component, public CheatsService {
public:
  static inline ObjectRef<EzCheats> Instance;

  // [SECTION] Building
  // A new named page and the context that builds its content. A name already taken is an
  // error (std::invalid_argument) that creates nothing. The first page shows; later ones
  // start hidden.
  EzCheatsBuildContext AddTab(EzCheatsTab*& tab, const std::string& name);
  // The area above the pages: no name, no selector, never switched.
  EzCheatsBuildContext AddStaticTab();

  // [SECTION] The switches the game reads
  bool UnlimitedMoves() override { return _unlimitedMoves; }
  // Stores the value and raises UnlimitedMovesUpdated, also when it does not change.
  void SetUnlimitedMoves(bool value);
  Event<bool>& UnlimitedMovesUpdated() override { return _unlimitedMovesUpdated; }
  bool SmoothLevelTransition() override { return _smoothLevelTransition; }
  void SetSmoothLevelTransition(bool value) { _smoothLevelTransition = value; }

  // Win or lose the level being played at once (the overlay buttons).
  void Win();
  void Lose();

  // [SECTION] Showing
  void Open();
  void Close();
  bool IsOpen() const { return _open; }
  // Brings the named page into view; std::out_of_range "No tab named <name>" when there is
  // none, and nothing changes.
  void SwitchToTab(const std::string& name);

  // [SECTION] The retained model
  const std::string& ActiveTab() const { return _activeTab; }
  // Page names in the order they were added.
  const std::vector<std::string>& TabNames() const { return _tabOrder; }
  EzCheatsTab* Tab(const std::string& name);
  EzCheatsTabSelectorButton* Selector(const std::string& name);
  // The selector row shows only while there is more than one page.
  bool SelectorRowShown() const { return _tabs.size() > 1; }
  const std::vector<std::unique_ptr<EzCheatsTab>>& StaticTabs() const { return _staticTabs; }
  // The first control labelled `label`: the static area first, then every page, shown or not.
  CheatControl* Find(std::string_view label, std::optional<CheatControlKind> kind = std::nullopt);

protected:
  // When created: takes the process-wide slot, connects the switches and starts closed.
  void Awake() override;
  // On destruction: detaches every listener the panel attached, in the order they came.
  void OnDestroy() override;

private:
  struct TabEntry {
    std::unique_ptr<EzCheatsTab> Tab;
    std::unique_ptr<EzCheatsTabSelectorButton> Selector;
    EzCheatsBuildContext Context;
  };

  std::vector<std::unique_ptr<EzCheatsTab>> _staticTabs;
  std::map<std::string, TabEntry> _tabs;
  std::vector<std::string> _tabOrder;
  EzCheatsBuildContext::UnsubscribeList _unsubscribeActions;
  std::string _activeTab;
  bool _open = false;
  bool _unlimitedMoves = false;
  Event<bool> _unlimitedMovesUpdated;
  bool _smoothLevelTransition = true;
};

}  // namespace mf
