#pragma once
#include <vector>

#include "engine/render/PixelRect.hpp"

namespace mf {

// The parts of a screen that changed since the last frame, as a few disjoint rectangles.
// Rectangles are collected as they come, then merged: any two that overlap, and two whose
// bounding box is not much bigger than their sum; while more than MaxRects remain, the
// pair that wastes least. Above FullShare of the screen the region becomes the whole
// screen, where one pass is cheaper than several.
class DamageRegion {
public:
  static constexpr int MaxRects = 6;
  static constexpr double FullShare = 0.6;
  // A merge may add this share of the two rectangles' area (or one 32 x 32 tile).
  static constexpr double MergeSlack = 0.25;

  // Empty, for a screen of width x height pixels.
  void Reset(int width, int height);
  void Add(const PixelRect& rect);  // clipped to the screen
  void AddAll();
  // After merging: a region above FullShare is the whole screen.
  bool All() {
    Rects();
    return _all;
  }
  bool Empty() const { return !_all && _rects.empty(); }
  int Width() const { return _width; }
  int Height() const { return _height; }
  PixelRect Screen() const { return {0, 0, _width, _height}; }

  // The merged rectangles: disjoint, at most MaxRects, the whole screen once All().
  const std::vector<PixelRect>& Rects();
  // Pixels covered (after merging).
  long long Area();

private:
  void Merge();
  int _width = 0, _height = 0;
  bool _all = false, _merged = true;
  std::vector<PixelRect> _rects;
};

}  // namespace mf
