#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/CutoutGeometry.hpp"
#include "engine/ui/Graphic.hpp"

namespace mf {

class Camera;
class RectTransform;

// A dim layer over its rectangle with holes cut out of it: the hint and tutorial overlays
// that leave the field or a button in the light. Drawn as the region around the holes, so
// it needs no stencil. Holes are kept in the overlay's local space; the placement helpers
// turn an interface element, a screen rectangle or a box in the world into one. A touch in
// a hole is not caught by the overlay (it reaches what lies under it).
class CutoutOverlay : public Graphic {
public:
  CutoutOverlay() : Graphic(true) {}

  const std::vector<CutoutHole>& Holes() const { return _holes; }
  void SetHoles(std::vector<CutoutHole> holes) { _holes = std::move(holes); }
  void AddHole(const CutoutHole& hole) { _holes.push_back(hole); }
  void ClearHoles() { _holes.clear(); }
  // With the cut-out off the overlay dims everything and catches every touch on it.
  bool CutoutEnabled() const { return _cutoutEnabled; }
  void SetCutoutEnabled(bool on) { _cutoutEnabled = on; }
  // Width of the holes' soft edge in screen pixels.
  float FeatherPixels() const { return _featherPixels; }
  void SetFeatherPixels(float px) { _featherPixels = px > 0.f ? px : 0.f; }

  // [SECTION] Placement. Each adds a hole grown by `padding` (local units) on every side and
  // returns false (adding nothing) when the target cannot be placed in this overlay's space.
  bool AddHoleAroundElement(RectTransform& target, SpriteShape shape, float cornerRadius, float padding = 0.f);
  // A rectangle in screen pixels (origin top-left, y down).
  bool AddHoleAroundScreenRect(const UIRect& screen, SpriteShape shape, float cornerRadius, float padding = 0.f);
  // The screen bounds of a world-space box as the camera sees it.
  bool AddHoleAroundWorldBox(const Camera& camera, glm::vec3 center, glm::vec3 size, SpriteShape shape,
                             float cornerRadius, float padding = 0.f);
  // A screen rectangle in this overlay's local space; false outside a canvas.
  bool ScreenRectToLocal(const UIRect& screen, UIRect& local);

  bool HitTest(glm::vec2 local, const UIRect& rect) const override;
  void Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const override;

private:
  bool AddGrown(const UIRect& local, SpriteShape shape, float cornerRadius, float padding);

  std::vector<CutoutHole> _holes;
  bool _cutoutEnabled = true;
  float _featherPixels = 1.5f;
};

}  // namespace mf
