#include "engine/render/DrawHistory.hpp"

#include <algorithm>

#include "engine/render/DrawHash.hpp"

namespace mf {

namespace {
uint64_t KeyOf(const DrawPiece& p) {
  return DrawHash(p.Signature).Value(p.Rect.X0).Value(p.Rect.Y0).Value(p.Rect.X1).Value(p.Rect.Y1).Get();
}
}  // namespace

void DrawHistory::Compare(const std::vector<DrawPiece>& now, DamageRegion& damage) {
  const int oldCount = static_cast<int>(_last.size()), newCount = static_cast<int>(now.size());
  for (auto& [key, list] : _byKey) list.clear();
  if (_byKey.size() > 4 * static_cast<size_t>(oldCount + newCount) + 64) _byKey.clear();
  for (int i = oldCount - 1; i >= 0; --i) _byKey[KeyOf(_last[static_cast<size_t>(i)])].push_back(i);
  // Each new piece takes the earliest unused equal piece of the last frame.
  _matchedOld.assign(static_cast<size_t>(newCount), -1);
  for (int i = 0; i < newCount; ++i) {
    auto it = _byKey.find(KeyOf(now[static_cast<size_t>(i)]));
    if (it == _byKey.end() || it->second.empty()) continue;
    _matchedOld[static_cast<size_t>(i)] = it->second.back();
    it->second.pop_back();
  }
  // The longest run of matches in increasing old order stays clean (patience sorting).
  _tails.clear();
  _tailIndex.clear();
  _previous.assign(static_cast<size_t>(newCount), -1);
  for (int i = 0; i < newCount; ++i) {
    const int old = _matchedOld[static_cast<size_t>(i)];
    if (old < 0) continue;
    const size_t at = static_cast<size_t>(std::lower_bound(_tails.begin(), _tails.end(), old) - _tails.begin());
    if (at > 0) _previous[static_cast<size_t>(i)] = _tailIndex[at - 1];
    if (at == _tails.size()) {
      _tails.push_back(old);
      _tailIndex.push_back(i);
    } else {
      _tails[at] = old;
      _tailIndex[at] = i;
    }
  }
  _newClean.assign(static_cast<size_t>(newCount), 0);
  _oldUsed.assign(static_cast<size_t>(oldCount), 0);
  for (int i = _tailIndex.empty() ? -1 : _tailIndex.back(); i >= 0; i = _previous[static_cast<size_t>(i)]) {
    _newClean[static_cast<size_t>(i)] = 1;
    _oldUsed[static_cast<size_t>(_matchedOld[static_cast<size_t>(i)])] = 1;
  }
  for (int i = 0; i < newCount; ++i)
    if (!_newClean[static_cast<size_t>(i)]) damage.Add(now[static_cast<size_t>(i)].Rect);
  for (int i = 0; i < oldCount; ++i)
    if (!_oldUsed[static_cast<size_t>(i)]) damage.Add(_last[static_cast<size_t>(i)].Rect);
  _last.assign(now.begin(), now.end());
}

}  // namespace mf
