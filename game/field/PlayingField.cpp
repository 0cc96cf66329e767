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

namespace mf {

// [SECTION] Set-up and lifecycle

void PlayingField::SetDesign(FieldDesign design) {
  _design = std::move(design);
  _neighbours = FieldNeighbours(_design.Columns, _design.Rows);
  _coordsToCoins.Reset(_design.Columns, _design.Rows);
  _coordsToSlots.Reset(_design.Columns, _design.Rows);
  _coordsToUsedSpawnConfigs.Reset(_design.Columns, _design.Rows);
}

void PlayingField::SetLevel(FieldGoals* level) { _level = dynamic_cast<Component*>(level); }

FieldGoals* PlayingField::GetLevel() const { return dynamic_cast<FieldGoals*>(_level.Get()); }

void PlayingField::SetCamera(Camera* camera) { _camera = camera; }

void PlayingField::Awake() {
  _cancellationToken = _tokenSource.Token();
  _obstaclesToAmountOnField.clear();
}

void PlayingField::OnDestroy() { _tokenSource.Cancel(); }

double PlayingField::Now() const { return Time::GameTime(); }

void PlayingField::UpdateAllSlotsColliders(bool isOn) {
  for (auto& [coords, slot] : _coordsToSlots)
    if (FieldSlot* s = slot.Get()) s->UpdateCollider(isOn);
}

// [SECTION] Lookups

FieldSlot* PlayingField::SlotAt(GridCoords coords) const {
  const ObjectRef<FieldSlot>* slot = _coordsToSlots.Find(coords);
  return slot ? slot->Get() : nullptr;
}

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

bool PlayingField::CanJoinSearch(GridCoords coords, int32_t denomination) const {
  if (!IsOpen(coords)) return false;
  Coin* top = TopCoin(coords);
  if (!top || !top->Data()) return false;
  const CoinData& data = *top->Data();
  return data.Type() == CoinType::Mergeable && data.Denomination() == denomination;
}

void PlayingField::CompatibleSlotsRecursively(std::vector<GridCoords>& slotsToMergeFrom, VisitedSet& visitedSlots,
                                              GridCoords coords, int32_t denomination) const {
  if (visitedSlots.size() != static_cast<size_t>(_design.Columns * _design.Rows)) visitedSlots = NewVisitedSet();
  SearchFrom(slotsToMergeFrom, visitedSlots, coords, denomination);
}

void PlayingField::SearchFrom(std::vector<GridCoords>& found, VisitedSet& visited, GridCoords coords,
                              int32_t denomination) const {
  for (const NeighbourEntry& entry : _neighbours.Of(coords)) {
    if (entry.Blocked) continue;
    uint8_t& seen = visited[CellIndex(entry.Coords)];
    if (seen) continue;
    seen = 1;  // examined once per search, whatever the outcome
    if (!CanJoinSearch(entry.Coords, denomination)) continue;
    found.push_back(entry.Coords);
    SearchFrom(found, visited, entry.Coords, denomination);
  }
}

std::vector<GridCoords> PlayingField::GetClickableCoords() const {
  std::vector<GridCoords> result;
  VisitedSet inResult = NewVisitedSet();
  VisitedSet visited;
  std::vector<GridCoords> found;
  for (int x = 0; x < _design.Columns; ++x) {
    for (int y = 0; y < _design.Rows; ++y) {
      const GridCoords c{x, y};
      // A slot already in the result belongs to a group that was found whole from its
      // first slot: searching from it again would add nothing.
      if (inResult[CellIndex(c)]) continue;
      const CoinStack* stack = _coordsToCoins.Find(c);
      if (!stack || stack->empty()) continue;
      Coin* top = stack->back().Get();
      if (!top || !top->Data() || top->Data()->Type() != CoinType::Mergeable) continue;
      visited.assign(inResult.size(), 0);
      found.clear();
      SearchFrom(found, visited, c, top->Data()->Denomination());
      for (GridCoords f : found) {
        uint8_t& in = inResult[CellIndex(f)];
        if (!in) {
          in = 1;
          result.push_back(f);
        }
      }
    }
  }
  return result;
}

std::vector<FieldSlot*> PlayingField::GetClickableSlots() const {
  std::vector<FieldSlot*> out;
  for (GridCoords c : GetClickableCoords()) out.push_back(SlotAt(c));
  return out;
}

bool PlayingField::HasClickableSlot() const {
  // Some search finds a slot exactly when a start slot has a matching neighbour.
  for (auto& [c, stack] : _coordsToCoins) {
    if (stack.empty()) continue;
    Coin* top = stack.back().Get();
    if (!top || !top->Data() || top->Data()->Type() != CoinType::Mergeable) continue;
    for (const NeighbourEntry& entry : _neighbours.Of(c))
      if (!entry.Blocked && CanJoinSearch(entry.Coords, top->Data()->Denomination())) return true;
  }
  return false;
}

int PlayingField::CoinsGatheredByTap(GridCoords coords) const {
  FieldSlot* slot = SlotAt(coords);
  if (!slot || !IsMergeableSlot(*slot)) return 0;
  const int32_t denomination = TopCoin(coords)->Data()->Denomination();
  VisitedSet visited = NewVisitedSet();
  visited[CellIndex(coords)] = 1;
  std::vector<GridCoords> found;
  SearchFrom(found, visited, coords, denomination);
  int pulled = 0;
  for (GridCoords f : found) {
    const CoinStack& stack = *_coordsToCoins.Find(f);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      const Coin* coin = it->Get();
      if (!coin || !coin->Data() || coin->Data()->Type() != CoinType::Mergeable ||
          coin->Data()->Denomination() != denomination)
        break;
      ++pulled;
    }
  }
  return pulled;
}

std::vector<FieldSlot*> PlayingField::GetSlotsWithBreakableCoins() const {
  std::vector<FieldSlot*> out;
  for (auto& [c, stack] : _coordsToCoins) {
    if (stack.empty()) continue;
    Coin* top = stack.back().Get();
    if (top && top->Data() && top->Data()->Type() == CoinType::Breakable) out.push_back(SlotAt(c));
  }
  return out;
}

std::vector<FieldSlot*> PlayingField::GetSlotsNearBreakableCoins(const FieldSlot& slotWithBreakableCoin,
                                                                 const std::vector<FieldSlot*>& clickableSlots) const {
  std::vector<FieldSlot*> out;
  for (const NeighbourEntry& entry : _neighbours.Of(slotWithBreakableCoin.Coords())) {
    if (entry.Blocked) continue;
    FieldSlot* neighbour = SlotAt(entry.Coords);
    if (!neighbour || !IsMergeableSlot(*neighbour)) continue;
    if (std::find(clickableSlots.begin(), clickableSlots.end(), neighbour) == clickableSlots.end()) continue;
    if (std::find(out.begin(), out.end(), neighbour) == out.end()) out.push_back(neighbour);
  }
  return out;
}

std::vector<FieldSlot*> PlayingField::AllClickableSlotsButOne(const FieldSlot* except) const {
  std::vector<FieldSlot*> out;
  for (auto& [c, ref] : _coordsToSlots) {
    FieldSlot* slot = ref.Get();
    if (!slot || slot == except || slot->IsVoid() || slot->CoveredInIce() || slot->Locked()) continue;
    out.push_back(slot);
  }
  return out;
}

std::optional<glm::vec3> PlayingField::NextCoinPosition(GridCoords coords) const {
  const CoinStack* stack = _coordsToCoins.Find(coords);
  FieldSlot* slot = SlotAt(coords);
  if (!stack || !slot) return std::nullopt;
  return slot->GetTransform().Position() +
         glm::vec3(0.f, _design.CoinYOffset * static_cast<float>(stack->size() + 1), 0.f);
}

void PlayingField::ClearCells() {
  for (auto& [c, stack] : _coordsToCoins)
    for (auto& coin : stack)
      if (Coin* piece = coin.Get()) GetWorld().Destroy(&piece->Owner());
  _coordsToCoins.Clear();
}

void PlayingField::UpdateSlotsContent() {
  for (auto& [c, stack] : _coordsToCoins)
    if (FieldSlot* slot = SlotAt(c)) slot->UpdateWithNewContent(static_cast<int>(stack.size()));
}

}  // namespace mf
