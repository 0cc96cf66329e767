// The field's state as a picture in the text notation, and back.
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/content/CoinData.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"

namespace mf {

bool PlayingField::ApplyPicture(const FieldPicture& picture, const KindLookup& kinds) {
  // A picture of another size is refused before anything is cleared, so the field stays as it was.
  if (picture.Columns != _design.Columns || picture.Rows != _design.Rows) return false;
  ClearCells();
  _coordsToSlots.Reset(_design.Columns, _design.Rows);
  ++_slotsRevision;
  _obstaclesToAmountOnField.clear();
  for (int x = 0; x < _design.Columns; ++x) {
    for (int y = 0; y < _design.Rows; ++y) {
      const GridCoords c{x, y};
      const CellPicture& cell = picture.At(c);
      FieldSlot* slot = _design.At(x, y).Slot.Get();
      // A design cell without a slot object is skipped and stays out of the slot map.
      if (!slot) continue;
      slot->SetDesign(cell.Void, cell.Ice, cell.Lock, cell.Barrel);
      slot->Initialize(c);
      _coordsToSlots[c] = slot;
      slot->Show();
      // A stack with no coins differs from no stack: the entry is made even if the coin list is
      // empty. Ids the lookup does not know are skipped.
      if (cell.HasStack) {
        StackOf(c);
        for (const std::string& id : cell.Coins)
          if (const CoinData* kind = kinds ? kinds(id) : nullptr) SpawnSingleCoin(c, kind);
      }
    }
  }
  RecalculateObstacles();
  // Starts one above the highest row so that any stack lowers it: with 6 rows and stacks in rows 2
  // and 4 it ends at 2. With no stacks it falls back to 0.
  _lowestReachableRowIndex = _design.Rows;
  for (auto& [c, stack] : _coordsToCoins) _lowestReachableRowIndex = std::min(_lowestReachableRowIndex, c.y);
  if (_coordsToCoins.Empty()) _lowestReachableRowIndex = 0;
  UpdateSlotsContent();
  // Leaves the field ready for input: TakesBooster needs both of these values.
  _moveActive = false;
  _gridAppeared = true;
  return true;
}

FieldPicture PlayingField::Picture(const KindNaming& names) const {
  FieldPicture picture;
  picture.Columns = _design.Columns;
  picture.Rows = _design.Rows;
  picture.Cells.resize(static_cast<size_t>(_design.Columns * _design.Rows));
  for (int x = 0; x < _design.Columns; ++x) {
    for (int y = 0; y < _design.Rows; ++y) {
      CellPicture& cell = picture.At({x, y});
      if (FieldSlot* slot = SlotAt({x, y})) {
        cell.Void = slot->IsVoid();
        // Health is written only while the obstacle is present; otherwise the picture holds 0.
        cell.Ice = slot->CoveredInIce() ? slot->IceHealth() : 0;
        cell.Lock = slot->Locked() ? slot->LockHealth() : 0;
        cell.Barrel = slot->HasBarrel();
      }
      if (const CoinStack* stack = StackAt({x, y})) {
        cell.HasStack = true;
        // Coins are listed from the bottom up, since the back of a stack is its top. Without a
        // naming function each coin is written as "?".
        for (auto& coin : *stack)
          if (const Coin* piece = coin.Get()) cell.Coins.push_back(names ? names(piece->Data()) : std::string("?"));
      }
    }
  }
  return picture;
}

}  // namespace mf
