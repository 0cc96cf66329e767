/*
 * Finds what changed between two frames by matching their pieces and adding the rectangles of the
 * unmatched or reordered ones to a DamageRegion. Compare pairs equal pieces through sorted hashes,
 * keeps the longest run of pairs in unchanged order, and damages the rest at both old and new
 * places. It only adds to the region, so resetting that is the caller's part. With no last frame,
 * every piece is damaged.
 */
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
  // The last frame's pieces sorted by key (then order): equal pieces sit together, and each
  // new piece takes the earliest of its equals not taken yet.
  _oldKeys.clear();
  for (int i = 0; i < oldCount; ++i) _oldKeys.push_back({KeyOf(_last[static_cast<size_t>(i)]), i});
  std::sort(_oldKeys.begin(), _oldKeys.end());
  _taken.assign(static_cast<size_t>(oldCount), 0);
  _matchedOld.assign(static_cast<size_t>(newCount), -1);
  for (int i = 0; i < newCount; ++i) {
    const uint64_t key = KeyOf(now[static_cast<size_t>(i)]);
    // Index -1 sorts before every real one, so this lands on the first entry of the key's group.
    auto first = std::lower_bound(_oldKeys.begin(), _oldKeys.end(), std::pair<uint64_t, int>{key, -1});
    if (first == _oldKeys.end() || first->first != key) continue;
    const size_t group = static_cast<size_t>(first - _oldKeys.begin());
    // The count of taken entries is kept at the group's first slot: with two equals at 5 and 6,
    // the second match reads 5 + 1.
    const size_t at = group + static_cast<size_t>(_taken[group]);
    if (at >= _oldKeys.size() || _oldKeys[at].first != key) continue;
    _matchedOld[static_cast<size_t>(i)] = _oldKeys[at].second;
    ++_taken[group];
  }
  // The longest run of matches in increasing old order stays clean (patience sorting).
  _tails.clear();
  _tailIndex.clear();
  _previous.assign(static_cast<size_t>(newCount), -1);
  for (int i = 0; i < newCount; ++i) {
    const int old = _matchedOld[static_cast<size_t>(i)];
    if (old < 0) continue;
    // Old indices 2, 0, 1 give tails [2], then [0], then [0, 1]: the last two pieces stay clean
    // and the first is damaged.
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
  // Walks the run backwards from its last piece through the stored predecessors.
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
