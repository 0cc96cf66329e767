#include "engine/render/DamageRegion.hpp"

#include <limits>

namespace mf {

void DamageRegion::Reset(int width, int height) {
  _width = width;
  _height = height;
  _all = false;
  _merged = true;
  _rects.clear();
}

void DamageRegion::Add(const PixelRect& rect) {
  if (_all) return;
  const PixelRect r = rect.Intersect(Screen());
  if (r.Empty()) return;
  _rects.push_back(r);
  _merged = false;
}

void DamageRegion::AddAll() {
  _all = true;
  _merged = true;
  _rects.assign(1, Screen());
  if (_rects[0].Empty()) _rects.clear();
}

void DamageRegion::Merge() {
  _merged = true;
  if (_all) return;
  // Very many pieces (a burst of particles) become their bounding box at once: merging them
  // pair by pair costs more than it can save.
  if (_rects.size() > 48) {
    PixelRect box;
    for (const PixelRect& r : _rects) box = box.Union(r);
    _rects.assign(1, box);
  }
  auto waste = [](const PixelRect& a, const PixelRect& b) {
    return a.Union(b).Area() - a.Area() - b.Area() + a.Intersect(b).Area();
  };
  auto cheap = [](const PixelRect& a, const PixelRect& b, long long w) {
    return w <= static_cast<long long>(MergeSlack * static_cast<double>(a.Area() + b.Area())) || w <= 32 * 32;
  };
  // Merge what is cheap to merge; cut the smaller of two overlapping rectangles down to its
  // part outside the other (a thin band along a big one stays thin); then merge the pairs
  // that waste least until few enough remain. Past a number of rounds, overlaps are merged.
  for (int round = 0;; ++round) {
    const size_t n = _rects.size();
    size_t bestA = 0, bestB = 0, overA = n, overB = n;
    long long best = std::numeric_limits<long long>::max();
    bool cheapFound = false;
    for (size_t a = 0; a < n; ++a)
      for (size_t b = a + 1; b < n; ++b) {
        const PixelRect& ra = _rects[a];
        const PixelRect& rb = _rects[b];
        const long long w = waste(ra, rb);
        bool isCheap = cheap(ra, rb, w);
        if (isCheap) {
          // Not when the merged box would overlap a third one: that cut would undo it.
          const PixelRect u = ra.Union(rb);
          for (size_t c = 0; c < n && isCheap; ++c)
            if (c != a && c != b && u.Meets(_rects[c]) && !ra.Meets(_rects[c]) && !rb.Meets(_rects[c])) isCheap = false;
        }
        if (ra.Meets(rb) && overA == n) overA = a, overB = b;
        if ((isCheap && (!cheapFound || w < best)) || (!cheapFound && !isCheap && w < best)) {
          best = w;
          bestA = a;
          bestB = b;
          cheapFound = cheapFound || isCheap;
        }
      }
    const bool merge = cheapFound || (overA == n && n > static_cast<size_t>(MaxRects)) || (overA < n && round > 64);
    if (merge) {
      if (!cheapFound && overA < n) bestA = overA, bestB = overB;
      _rects[bestA] = _rects[bestA].Union(_rects[bestB]);
      _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(bestB));
      continue;
    }
    if (overA == n) break;
    // Cut the smaller one.
    size_t big = overA, small = overB;
    if (_rects[small].Area() > _rects[big].Area()) std::swap(big, small);
    const PixelRect keep = _rects[big], cut = _rects[small];
    _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(small));
    const PixelRect i = cut.Intersect(keep);
    for (const PixelRect& part : {PixelRect{cut.X0, cut.Y0, cut.X1, i.Y0}, PixelRect{cut.X0, i.Y1, cut.X1, cut.Y1},
                                  PixelRect{cut.X0, i.Y0, i.X0, i.Y1}, PixelRect{i.X1, i.Y0, cut.X1, i.Y1}})
      if (!part.Empty()) _rects.push_back(part);
  }
  long long area = 0;
  for (const PixelRect& r : _rects) area += r.Area();
  if (static_cast<double>(area) > FullShare * static_cast<double>(Screen().Area())) AddAll();
}

const std::vector<PixelRect>& DamageRegion::Rects() {
  if (!_merged) Merge();
  return _rects;
}

long long DamageRegion::Area() {
  long long area = 0;
  for (const PixelRect& r : Rects()) area += r.Area();
  return area;
}

}  // namespace mf
