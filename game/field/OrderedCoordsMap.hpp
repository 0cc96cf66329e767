#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Assert.hpp"
#include "game/field/GridCoords.hpp"

namespace mf {

// A map from grid coordinates to values that iterates in insertion order and finds a key
// in constant time. Entries are never removed one by one (the field's maps only grow until
// they are cleared), so the order is the order in which each coordinate first got a value.
template <class T>
class OrderedCoordsMap {
public:
  using Entry = std::pair<GridCoords, T>;

  void Reset(int columns, int rows) {
    _columns = columns;
    _rows = rows;
    _index.assign(static_cast<size_t>(columns > 0 && rows > 0 ? columns * rows : 0), -1);
    _entries.clear();
  }
  void Clear() { Reset(_columns, _rows); }

  bool Contains(GridCoords c) const { return Find(c) != nullptr; }
  T* Find(GridCoords c) {
    int i = IndexOf(c);
    return i < 0 ? nullptr : &_entries[static_cast<size_t>(i)].second;
  }
  const T* Find(GridCoords c) const {
    int i = IndexOf(c);
    return i < 0 ? nullptr : &_entries[static_cast<size_t>(i)].second;
  }
  // The value at c, created at the end of the order when missing.
  T& operator[](GridCoords c) {
    MF_ASSERT(Inside(c), "coordinates outside the field's grid");
    int& slot = _index[Cell(c)];
    if (slot < 0) {
      slot = static_cast<int>(_entries.size());
      _entries.emplace_back(c, T{});
    }
    return _entries[static_cast<size_t>(slot)].second;
  }

  size_t Size() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }
  auto begin() { return _entries.begin(); }
  auto end() { return _entries.end(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }
  const std::vector<Entry>& Entries() const { return _entries; }

private:
  bool Inside(GridCoords c) const { return c.x >= 0 && c.y >= 0 && c.x < _columns && c.y < _rows; }
  size_t Cell(GridCoords c) const { return static_cast<size_t>(c.x * _rows + c.y); }
  int IndexOf(GridCoords c) const { return Inside(c) ? _index[Cell(c)] : -1; }

  int _columns = 0;
  int _rows = 0;
  std::vector<int> _index;
  std::vector<Entry> _entries;
};

}  // namespace mf
