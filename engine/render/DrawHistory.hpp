#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/DamageRegion.hpp"

namespace mf {

// One thing a frame draws, as far as damage goes: a signature of everything that decides
// its pixels and the screen rectangle it can touch.
struct DrawPiece {
  uint64_t Signature = 0;
  PixelRect Rect;
};

// The pieces of the last frame, compared with the next one's, in drawing order. A piece
// equal to one of the last frame (signature and rectangle) is clean when the clean pieces
// keep their order (the longest such run is kept); every other piece damages its
// rectangle, and a piece that is gone damages where it was. A pixel outside the damage is
// then covered by the same pieces in the same order as before, so it is unchanged.
// Pieces whose order does not matter (depth-tested opaque ones) come sorted by signature.
class DrawHistory {
public:
  // Adds to `damage` what changed from the last frame's pieces to `now`, then keeps `now`.
  void Compare(const std::vector<DrawPiece>& now, DamageRegion& damage);
  // The next Compare damages every piece (after the target was lost or redrawn in full).
  void Forget() { _last.clear(); }
  const std::vector<DrawPiece>& Last() const { return _last; }

private:
  std::vector<DrawPiece> _last;
  // Scratch kept between frames.
  std::vector<std::pair<uint64_t, int>> _oldKeys;
  std::vector<int> _taken, _matchedOld, _tails, _tailIndex, _previous;
  std::vector<char> _oldUsed, _newClean;
  std::vector<DrawPiece> _swap;
};

}  // namespace mf
