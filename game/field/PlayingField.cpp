/*
 * Keeps the grid of slots and coin stacks and answers lookups and queries on it. SetDesign sizes
 * the coordinate maps and has to come before anything is stored in them, because they assert that
 * a new key lies inside the grid. Questions about taps are passed to FieldQueries on a view made
 * by RulesState, and the coordinates it returns are turned back into slots; simpler questions read
 * the maps directly. LateUpdate refreshes the count badges from a cached list that is rebuilt when
 * _slotsRevision moves on.
 */
#include "game/field/PlayingField.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/time/Clock.hpp"
#include "game/content/CoinData.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldGoals.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/CoinPool.hpp"
#include "game/field/StackCountBadge.hpp"
#include "game/rules/FieldQueries.hpp"

namespace mf {

// [SECTION] Set-up and lifecycle

void PlayingField::SetDesign(FieldDesign design) {
  // The parameter is moved from here, so the sizes below are read from _design. Each Reset also
  // empties its map: earlier stacks and slots are forgotten, but their objects are neither
  // released nor destroyed here.
  _design = std::move(design);
  _neighbours = FieldNeighbours(_design.Columns, _design.Rows);
  _coordsToCoins.Reset(_design.Columns, _design.Rows);
  _coordsToSlots.Reset(_design.Columns, _design.Rows);
  ++_slotsRevision;
  _coordsToUsedSpawnConfigs.Reset(_design.Columns, _design.Rows);
}

// The handle can only hold a Component, so the level is cast across to that base and GetLevel
// casts it back. Null, or a level that is not a Component, leaves no level set.
void PlayingField::SetLevel(FieldGoals* level) { _level = dynamic_cast<Component*>(level); }

FieldGoals* PlayingField::GetLevel() const { return dynamic_cast<FieldGoals*>(_level.Get()); }

void PlayingField::SetCamera(Camera* camera) { _camera = camera; }

void PlayingField::Awake() {
  _cancellationToken = _tokenSource.Token();
  _obstaclesToAmountOnField.clear();
}

void PlayingField::OnDestroy() { _tokenSource.Cancel(); }

// The presentation's clock: at the player's animation speed the field's end times and
// idle timers run as fast as its clips and tweens.
double PlayingField::Now() const { return Time::PresentationTime(); }

void PlayingField::UpdateAllSlotsColliders(bool isOn) {
  for (auto& [coords, slot] : _coordsToSlots)
    if (FieldSlot* s = slot.Get()) s->UpdateCollider(isOn);
}

// [SECTION] Lookups

FieldSlot* PlayingField::SlotAt(GridCoords coords) const {
  // Coordinates outside the grid are allowed: Find answers null for them as it does for a cell
  // without an entry.
  const ObjectRef<FieldSlot>* slot = _coordsToSlots.Find(coords);
  return slot ? slot->Get() : nullptr;
}

// The pointer leads into the map's own storage, so it must not be kept across the first stack of a
// new coordinate, which may move the entries, or across a clear.
const CoinStack* PlayingField::StackAt(GridCoords coords) const { return _coordsToCoins.Find(coords); }

Coin* PlayingField::TopCoin(GridCoords coords) const {
  const CoinStack* stack = _coordsToCoins.Find(coords);
  return stack && !stack->empty() ? stack->back().Get() : nullptr;
}

int PlayingField::UsedSpawnConfigs(GridCoords coords) const {
  const int32_t* used = _coordsToUsedSpawnConfigs.Find(coords);
  return used ? *used : 0;
}

bool PlayingField::IsOpen(GridCoords coords) const {
  FieldSlot* slot = SlotAt(coords);
  return slot && !slot->IsBlocked();
}

// [SECTION] Grid queries

bool PlayingField::IsMergeableSlot(const FieldSlot& slot) const {
  if (slot.IsBlocked()) return false;
  Coin* top = TopCoin(slot.Coords());
  return top && top->Data() && top->Data()->Type() == CoinType::Mergeable;
}

// The questions of what a tap would do are the rules'; the field answers them on its view.

void PlayingField::CompatibleSlotsRecursively(std::vector<GridCoords>& slotsToMergeFrom, VisitedSet& visitedSlots,
                                              GridCoords coords, int32_t denomination) const {
  // A set of the wrong size, such as an empty one, is replaced by a fresh one; a 7 by 9 grid needs
  // 63 entries. A set of the right size keeps its marks, so cells visited by an earlier call stay
  // visited.
  if (visitedSlots.size() != static_cast<size_t>(_design.Columns * _design.Rows)) visitedSlots = NewVisitedSet();
  if (!_neighbours.Contains(coords)) return;
  const FieldState state = RulesState();
  std::vector<int> found;
  FieldQueries::CompatibleSlotsRecursively(state, found, visitedSlots, state.Index(coords), denomination);
  // Results are appended, so what the caller's list already held stays in front.
  for (int cell : found) slotsToMergeFrom.push_back(state.Design().CoordsOf(cell));
}

std::vector<GridCoords> PlayingField::GetClickableCoords() const { return FieldQueries::GetClickableCoords(RulesState()); }

std::vector<FieldSlot*> PlayingField::GetClickableSlots() const {
  std::vector<FieldSlot*> out;
  for (GridCoords c : GetClickableCoords()) out.push_back(SlotAt(c));
  return out;
}

bool PlayingField::HasClickableSlot() const { return FieldQueries::HasClickableSlot(RulesState()); }

int PlayingField::CoinsGatheredByTap(GridCoords coords) const {
  return FieldQueries::CoinsGatheredByTap(RulesState(), coords);
}

std::vector<FieldSlot*> PlayingField::GetSlotsWithBreakableCoins() const {
  std::vector<FieldSlot*> out;
  for (GridCoords c : FieldQueries::SlotsWithBreakableCoins(RulesState())) out.push_back(SlotAt(c));
  return out;
}

std::vector<FieldSlot*> PlayingField::GetSlotsNearBreakableCoins(const FieldSlot& slotWithBreakableCoin,
                                                                 const std::vector<FieldSlot*>& clickableSlots) const {
  std::vector<FieldSlot*> out;
  for (const NeighbourEntry& entry : _neighbours.Of(slotWithBreakableCoin.Coords())) {
    if (entry.Blocked) continue;
    FieldSlot* neighbour = SlotAt(entry.Coords);
    if (!neighbour || !IsMergeableSlot(*neighbour)) continue;
    // Being mergeable is not enough: the neighbour must also be in the caller's list, compared by
    // pointer.
    if (std::find(clickableSlots.begin(), clickableSlots.end(), neighbour) == clickableSlots.end()) continue;
    if (std::find(out.begin(), out.end(), neighbour) == out.end()) out.push_back(neighbour);
  }
  return out;
}

std::vector<FieldSlot*> PlayingField::AllClickableSlotsButOne(const FieldSlot* except) const {
  std::vector<FieldSlot*> out;
  for (auto& [c, ref] : _coordsToSlots) {
    FieldSlot* slot = ref.Get();
    // Only the slot's own state is tested, not its coins, so a slot with an empty stack can be
    // returned. A null `except` leaves nothing out.
    if (!slot || slot == except || slot->IsVoid() || slot->CoveredInIce() || slot->Locked()) continue;
    out.push_back(slot);
  }
  return out;
}

std::optional<glm::vec3> PlayingField::NextCoinPosition(GridCoords coords) const {
  const CoinStack* stack = _coordsToCoins.Find(coords);
  FieldSlot* slot = SlotAt(coords);
  if (!stack || !slot) return std::nullopt;
  // One step above the current count: with two coins and an offset of 0.5 the result is 1.5 above
  // the slot. An empty stack still gives one offset, while a cell with no stack entry gives no
  // position.
  return slot->GetTransform().Position() +
         glm::vec3(0.f, _design.CoinYOffset * static_cast<float>(stack->size() + 1), 0.f);
}

void PlayingField::LateUpdate() {
  // While coins move the counts would lag behind them: they show only on a resting field.
  const bool resting = GridAppeared() && !MoveActive() && !HasWon();
  // _badgesRevision starts at the largest value and _slotsRevision at zero, so the first frame
  // collects the badges too. Clearing _badgesHidden makes newly found badges get a refresh even
  // while the field is moving.
  if (_badgesRevision != _slotsRevision) {
    _badgesRevision = _slotsRevision;
    _badges.clear();
    for (auto& [coords, ref] : _coordsToSlots)
      if (FieldSlot* slot = ref.Get())
        if (StackCountBadge* badge = slot->GetComponent<StackCountBadge>()) _badges.emplace_back(badge);
    _badgesHidden = false;
  }
  if (!resting && _badgesHidden) return;
  bool allHidden = true;
  for (const auto& ref : _badges)
    if (StackCountBadge* badge = ref.Get(); badge && badge->IsActiveAndEnabled()) {
      badge->Refresh(*this, resting);
      // One badge still visible after its refresh keeps the flag false, so the next frame comes
      // back to it; inactive badges do not count.
      allHidden = allHidden && !badge->Visible();
    }
  _badgesHidden = allHidden;
}

CoinPool& PlayingField::Pool() {
  // The handle itself tells whether a pool exists; when it leads to nothing, a new pool is made.
  if (CoinPool* pool = _coinPool.Get()) return *pool;
  GameObject& spares = GetWorld().Create("CoinPool", &Owner().GetTransform());
  spares.SetActive(false);
  CoinPool& pool = spares.AddComponent<CoinPool>();
  _coinPool = &pool;
  return pool;
}

// The coins are released before the map is cleared, since its handles are the way to reach them
// here. Slots and used spawn configurations stay as they are, and the stacks made next start a new
// iteration order.
void PlayingField::ClearCells() {
  for (auto& [c, stack] : _coordsToCoins)
    for (auto& coin : stack)
      if (Coin* piece = coin.Get()) CoinPool::Release(*piece);
  _coordsToCoins.Clear();
}

// Goes by the stacks, not the slots: an emptied stack still in the map reports 0, but a slot
// without an entry, as after ClearCells, is not told anything.
void PlayingField::UpdateSlotsContent() {
  for (auto& [c, stack] : _coordsToCoins)
    if (FieldSlot* slot = SlotAt(c)) slot->UpdateWithNewContent(static_cast<int>(stack.size()));
}

}  // namespace mf
