// The damage of a frame: rectangles merged into a few disjoint ones, and the pieces of two
// frames compared so that every pixel outside the damage is covered alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <string>
#include <vector>

#include "engine/render/DamageRegion.hpp"
#include "engine/render/DrawHistory.hpp"

using namespace mf;

namespace {
constexpr int W = 96, H = 64;

bool Covered(const std::vector<PixelRect>& rects, int x, int y) {
  for (const PixelRect& r : rects)
    if (x >= r.X0 && x < r.X1 && y >= r.Y0 && y < r.Y1) return true;
  return false;
}

// What the merged rectangles must always be: inside the screen, disjoint, few, and
// covering every pixel that was added.
void ExpectSound(DamageRegion& region, const std::vector<PixelRect>& added) {
  const std::vector<PixelRect>& rects = region.Rects();
  EXPECT_LE(rects.size(), static_cast<size_t>(DamageRegion::MaxRects));
  for (size_t a = 0; a < rects.size(); ++a) {
    EXPECT_TRUE(PixelRect({0, 0, W, H}).Contains(rects[a]));
    for (size_t b = a + 1; b < rects.size(); ++b) EXPECT_FALSE(rects[a].Meets(rects[b])) << a << " and " << b;
  }
  for (const PixelRect& r : added)
    for (int y = std::max(r.Y0, 0); y < std::min(r.Y1, H); ++y)
      for (int x = std::max(r.X0, 0); x < std::min(r.X1, W); ++x)
        ASSERT_TRUE(Covered(rects, x, y)) << "pixel " << x << "," << y << " was damaged";
}
}  // namespace

TEST(DamageRegionTest, MergesIntoFewDisjointRectanglesThatCoverEverything) {
  struct Case {
    std::string Name;
    std::vector<PixelRect> Added;
    size_t Rects;         // expected count, or 0 to skip
    long long MaxArea;    // the merge stays this small (0: skip)
  } cases[] = {
      {"nothing", {}, 0, 0},
      {"off screen", {{-20, -20, -5, -5}, {W + 1, 0, W + 9, 8}}, 0, 0},
      {"clipped to the screen", {{-4, -4, 8, 8}}, 1, 64},
      {"far apart stay apart", {{2, 2, 10, 10}, {80, 50, 90, 60}}, 2, 164},
      {"neighbours merge", {{2, 2, 10, 10}, {10, 2, 18, 10}}, 1, 128},
      {"nested", {{10, 10, 40, 40}, {20, 20, 30, 30}}, 1, 900},
      // A band of one pixel along a big box (the smoothed region growing) stays a band.
      {"thin band across a box", {{40, 20, 60, 50}, {0, 30, W, 31}}, 3, 600 + W},
      {"crossing", {{10, 20, 80, 30}, {40, 0, 50, 60}}, 0, 70 * 10 + 10 * 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DamageRegion region;
    region.Reset(W, H);
    for (const PixelRect& r : c.Added) region.Add(r);
    ExpectSound(region, c.Added);
    if (c.Rects) EXPECT_EQ(region.Rects().size(), c.Rects);
    if (c.Added.empty() || c.Name == "off screen") EXPECT_TRUE(region.Empty());
    if (c.MaxArea) EXPECT_LE(region.Area(), c.MaxArea);
    EXPECT_FALSE(region.All());
  }
}

TEST(DamageRegionTest, ManyOrLargePiecesAndTheWholeScreen) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    DamageRegion region;
    region.Reset(W, H);
    std::vector<PixelRect> added;
    const int count = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      const int x = static_cast<int>(random() % (W + 10)) - 5, y = static_cast<int>(random() % (H + 10)) - 5;
      const int w = 1 + static_cast<int>(random() % (round % 3 == 0 ? 40 : 8)), h = 1 + static_cast<int>(random() % 8);
      added.push_back({x, y, x + w, y + h});
      region.Add(added.back());
    }
    ExpectSound(region, added);
    if (region.All()) EXPECT_EQ(region.Rects(), std::vector<PixelRect>{PixelRect({0, 0, W, H})});
  }
  DamageRegion region;
  region.Reset(W, H);
  region.Add({0, 0, W, H * 2 / 3});  // above the share where one pass is cheaper
  EXPECT_TRUE(region.All());
  region.Reset(W, H);
  region.AddAll();
  region.Add({1, 1, 2, 2});
  EXPECT_EQ(region.Rects().size(), 1u);
  EXPECT_EQ(region.Area(), static_cast<long long>(W) * H);
}

namespace {
using Pieces = std::vector<DrawPiece>;

// The signatures covering a pixel, in drawing order: what decides its colour.
std::vector<uint64_t> Stack(const Pieces& pieces, int x, int y) {
  std::vector<uint64_t> out;
  for (const DrawPiece& p : pieces)
    if (x >= p.Rect.X0 && x < p.Rect.X1 && y >= p.Rect.Y0 && y < p.Rect.Y1) out.push_back(p.Signature);
  return out;
}

// Every pixel the damage leaves out is covered by the same pieces in the same order.
void ExpectExact(const Pieces& before, const Pieces& after, DamageRegion& damage) {
  const std::vector<PixelRect>& rects = damage.Rects();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (!Covered(rects, x, y)) ASSERT_EQ(Stack(before, x, y), Stack(after, x, y)) << "pixel " << x << "," << y;
}

Pieces Damaged(DrawHistory& history, const Pieces& before, const Pieces& after, DamageRegion& damage) {
  damage.Reset(W, H);
  history.Forget();
  history.Compare(before, damage);
  damage.Reset(W, H);
  history.Compare(after, damage);
  return after;
}
}  // namespace

TEST(DrawHistoryTest, DamagesWhatChangedMovedReorderedCameOrWent) {
  const PixelRect a{0, 0, 20, 20}, b{10, 10, 30, 30}, c{60, 40, 70, 50}, d{40, 0, 50, 10};
  struct Case {
    std::string Name;
    Pieces Before, After;
    std::vector<PixelRect> Damage;  // the merged rectangles expected
  } cases[] = {
      {"unchanged", {{1, a}, {2, b}, {3, c}}, {{1, a}, {2, b}, {3, c}}, {}},
      {"a piece that changes", {{1, a}, {2, c}}, {{1, a}, {9, c}}, {c}},
      {"a piece that moves", {{1, a}, {2, c}}, {{1, a}, {2, d}}, {d, c}},
      {"a piece that goes", {{1, a}, {2, c}}, {{1, a}}, {c}},
      {"a piece that comes", {{1, a}}, {{1, a}, {2, c}}, {c}},
      {"two identical pieces", {{5, c}, {5, c}}, {{5, c}, {5, c}}, {}},
      {"one of two identical pieces goes", {{5, c}, {5, c}}, {{5, c}}, {c}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    DrawHistory history;
    DamageRegion damage;
    Damaged(history, k.Before, k.After, damage);
    std::vector<PixelRect> got = damage.Rects();
    std::vector<PixelRect> want = k.Damage;
    auto order = [](const PixelRect& l, const PixelRect& r) { return std::tie(l.X0, l.Y0) < std::tie(r.X0, r.Y0); };
    std::sort(got.begin(), got.end(), order);
    std::sort(want.begin(), want.end(), order);
    EXPECT_EQ(got, want);
    ExpectExact(k.Before, k.After, damage);
  }
}

TEST(DrawHistoryTest, OverlappingPiecesThatChangeOrderAreRedrawnEvenWhenTheirNeighboursDid) {
  // B and C overlap; between frames the order A B x C becomes x C A B. Only A and x have
  // other neighbours, yet B and C swapped: a pixel under both must be redrawn.
  const PixelRect overlapB{10, 10, 30, 30}, overlapC{20, 20, 40, 40};
  const Pieces before{{1, {60, 0, 70, 10}}, {2, overlapB}, {3, {80, 50, 90, 60}}, {4, overlapC}};
  const Pieces after{{3, {80, 50, 90, 60}}, {4, overlapC}, {1, {60, 0, 70, 10}}, {2, overlapB}};
  DrawHistory history;
  DamageRegion damage;
  Damaged(history, before, after, damage);
  ExpectExact(before, after, damage);
  EXPECT_TRUE(Covered(damage.Rects(), 25, 25));
}

TEST(DrawHistoryTest, RandomEditsLeaveEveryUndamagedPixelAlike) {
  std::mt19937 random(11);
  auto piece = [&] {
    const int x = static_cast<int>(random() % W), y = static_cast<int>(random() % H);
    return DrawPiece{1 + random() % 12, {x, y, x + 1 + static_cast<int>(random() % 24), y + 1 + static_cast<int>(random() % 16)}};
  };
  DrawHistory history;
  DamageRegion damage;
  Pieces last;
  for (int i = 0; i < 12; ++i) last.push_back(piece());
  damage.Reset(W, H);
  history.Compare(last, damage);
  for (int frame = 0; frame < 300; ++frame) {
    SCOPED_TRACE(frame);
    Pieces next = last;
    for (int edits = static_cast<int>(random() % 4); edits > 0; --edits) {
      const size_t at = next.empty() ? 0 : random() % next.size();
      switch (random() % 5) {
        case 0: next.insert(next.begin() + static_cast<std::ptrdiff_t>(next.empty() ? 0 : at), piece()); break;
        case 1: if (!next.empty()) next.erase(next.begin() + static_cast<std::ptrdiff_t>(at)); break;
        case 2: if (!next.empty()) next[at].Signature ^= 1; break;
        case 3: if (!next.empty()) next[at].Rect = piece().Rect; break;
        default:  // one piece moves elsewhere in the order
          if (next.size() > 1) {
            DrawPiece moved = next[at];
            next.erase(next.begin() + static_cast<std::ptrdiff_t>(at));
            next.insert(next.begin() + static_cast<std::ptrdiff_t>(random() % next.size()), moved);
          }
      }
    }
    damage.Reset(W, H);
    history.Compare(next, damage);
    ExpectExact(last, next, damage);
    last = next;
  }
}
