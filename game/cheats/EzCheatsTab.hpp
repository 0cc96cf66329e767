#pragma once
#include "engine/core/Event.hpp"
#include "game/cheats/CheatControl.hpp"

namespace mf {

// One page of the cheats panel: the column its controls go into, and Shown, raised each
// time the page comes into view.
class EzCheatsTab {
public:
  EzCheatsTab() : _container(CheatControlKind::Column) {}
  EzCheatsTab(const EzCheatsTab&) = delete;
  EzCheatsTab& operator=(const EzCheatsTab&) = delete;

  CheatControl& Container() { return _container; }
  bool Visible() const { return _container.Shown(); }
  void SetVisible(bool visible) { _container.SetShown(visible); }
  void InitiateShow() { Shown.Raise(); }
  Event<> Shown;

private:
  CheatControl _container;
};

}  // namespace mf
