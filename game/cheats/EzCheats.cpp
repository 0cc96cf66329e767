/*
 * Keeps the cheat controls as pages and static areas, and holds the switches the game reads. Awake
 * publishes the panel through Instance and connects it to the services; AddTab and AddStaticTab
 * hand out build contexts that fill the pages. Those contexts and the page selectors share one
 * list of detach actions, which OnDestroy runs.
 */
#include "game/cheats/EzCheats.hpp"

#include <stdexcept>

#include "game/flow/GameManager.hpp"
#include "game/flow/Level.hpp"
#include "game/services/Services.hpp"

namespace mf {

void EzCheats::Awake() {
  Close();
  Instance = this;
  Services::Cheats.Connect(*this, this);
}

void EzCheats::OnDestroy() {
  // The actions hold references into the controls, so they run here while the pages still exist.
  for (auto& detach : _unsubscribeActions) detach();
  _unsubscribeActions.clear();
}

EzCheatsBuildContext EzCheats::AddTab(EzCheatsTab*& tab, const std::string& name) {
  // Checked before anything is made, so a repeated name leaves no stray page behind.
  if (_tabs.contains(name)) throw std::invalid_argument("A tab named " + name + " already exists");
  auto page = std::make_unique<EzCheatsTab>();
  auto selector = std::make_unique<EzCheatsTabSelectorButton>();
  EzCheatsBuildContext context(page->Container(), _unsubscribeActions);
  selector->SetText(name);
  // std::function needs a copyable callable, so the detach action holds the subscription through a
  // shared pointer.
  auto click = std::make_shared<Subscription>(selector->OnClick.Subscribe([this, name] { SwitchToTab(name); }));
  _unsubscribeActions.push_back([click] { click->Reset(); });

  tab = page.get();
  const bool first = _tabs.empty();
  page->SetVisible(first);
  selector->SetActive(first);
  // Only the owning pointers move; the page itself stays where it is, so the caller's tab pointer
  // and the context's container remain valid.
  _tabs.emplace(name, TabEntry{std::move(page), std::move(selector), context});
  _tabOrder.push_back(name);
  if (first) _activeTab = name;
  return context;
}

EzCheatsBuildContext EzCheats::AddStaticTab() {
  _staticTabs.push_back(std::make_unique<EzCheatsTab>());
  return {_staticTabs.back()->Container(), _unsubscribeActions};
}

void EzCheats::SetUnlimitedMoves(bool value) {
  // Stored before the event, so a listener that asks UnlimitedMoves gets the new value.
  _unlimitedMoves = value;
  _unlimitedMovesUpdated.Raise(value);
}

void EzCheats::Win() {
  if (GameManager* manager = GameManager::Instance.Get())
    if (Level* level = manager->CurLevel()) level->Win();
}

void EzCheats::Lose() {
  if (GameManager* manager = GameManager::Instance.Get())
    if (Level* level = manager->CurLevel()) level->Lose();
}

void EzCheats::Open() {
  _open = true;
  // A panel without pages opens on its static area alone.
  if (EzCheatsTab* active = Tab(_activeTab)) active->InitiateShow();
}

void EzCheats::Close() { _open = false; }

void EzCheats::SwitchToTab(const std::string& name) {
  if (!_tabs.contains(name)) throw std::out_of_range("No tab named " + name);
  _activeTab = name;
  for (auto& [tabName, entry] : _tabs) {
    entry.Tab->SetVisible(tabName == name);
    entry.Selector->SetActive(tabName == name);
  }
  // Raised after the flags are set, and also when the page was already active or the panel is
  // closed.
  _tabs.at(name).Tab->InitiateShow();
}

EzCheatsTab* EzCheats::Tab(const std::string& name) {
  auto it = _tabs.find(name);
  return it == _tabs.end() ? nullptr : it->second.Tab.get();
}

EzCheatsTabSelectorButton* EzCheats::Selector(const std::string& name) {
  auto it = _tabs.find(name);
  return it == _tabs.end() ? nullptr : it->second.Selector.get();
}

CheatControl* EzCheats::Find(std::string_view label, std::optional<CheatControlKind> kind) {
  for (auto& area : _staticTabs)
    if (CheatControl* found = area->Container().Find(label, kind)) return found;
  // The map sorts by name, so the order list decides: with Zeta added before Alpha, Zeta is
  // searched first.
  for (const std::string& name : _tabOrder)
    if (CheatControl* found = _tabs.at(name).Tab->Container().Find(label, kind)) return found;
  return nullptr;
}

}  // namespace mf
