#pragma once
#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/ui/UITypes.hpp"

namespace mf {

class Canvas;
class GameObject;

// The rectangle of a UI element, placed in its parent's rectangle by anchors (fractions of
// the parent), a pivot (fraction of its own rectangle) and an offset of the pivot from the
// anchors (AnchoredPosition) with a size added to the anchors' span (SizeDelta).
//
// The layout owns the Transform's local x and y: it writes the pivot's place there. Moving
// the Transform directly (a position tween, re-parenting that keeps the world position) is
// picked up as a change of AnchoredPosition at the next layout. Local scale and rotation of
// the Transform apply as they are; z is left alone.
//
// Spaces: local (the element's own units, pivot at the origin, y up); canvas (canvas units,
// origin at the screen's lower-left corner, y up); screen (pixels, origin top-left, y down,
// as Input reports the pointer).
class RectTransform final : public Component {
public:
  // The object's RectTransform; adds one when it has none.
  static RectTransform& Of(GameObject& go);

  // [SECTION] Placement
  glm::vec2 AnchorMin() const { return _anchorMin; }
  glm::vec2 AnchorMax() const { return _anchorMax; }
  glm::vec2 Pivot() const { return _pivot; }
  glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
  glm::vec2 SizeDelta() const { return _sizeDelta; }
  void SetAnchorMin(glm::vec2 v) { _anchorMin = v; }
  void SetAnchorMax(glm::vec2 v) { _anchorMax = v; }
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
  }
  void SetPivot(glm::vec2 v) { _pivot = v; }
  void SetAnchoredPosition(glm::vec2 v) { _anchoredPosition = v; }
  void SetSizeDelta(glm::vec2 v) { _sizeDelta = v; }
  // x, y: AnchoredPosition; z: the Transform's local z (tweens move all three).
  glm::vec3 AnchoredPosition3D();
  void SetAnchoredPosition3D(const glm::vec3& v);
  // Keeps the anchors and sets SizeDelta so that the rectangle has this size.
  void SetSize(glm::vec2 size);
  // Anchors at the parent's corners: the element fills the parent minus the insets.
  void Stretch(const Padding& insets = {});
  // Extra scale around the pivot for drawing and hit tests only (pressed buttons).
  glm::vec2 DisplayScale() const { return _displayScale; }
  void SetDisplayScale(glm::vec2 s) { _displayScale = s; }

  // [SECTION] Geometry (computed from the current placement of the whole parent chain)
  glm::vec2 Size();
  UIRect LocalRect();  // in local space: Min = -Pivot * Size
  // Local space to canvas space, through the parent chain up to the canvas.
  glm::mat4 LocalToCanvas();
  // Corners in canvas units: lower-left, upper-left, upper-right, lower-right.
  std::array<glm::vec3, 4> GetWorldCorners();
  glm::vec2 CanvasPosition();  // the pivot in canvas units
  // The nearest canvas on this object or above it; null when the element is outside any.
  Canvas* GetCanvas() const;

  // [SECTION] Screen
  glm::vec2 ScreenPosition();  // the pivot on the screen
  // Moves the pivot over a screen point (a world point's WorldToScreenPoint, a touch).
  void SetScreenPosition(glm::vec2 screen);
  UIRect ScreenRect();  // bounds of the four corners on the screen
  bool ContainsScreenPoint(glm::vec2 screen);
  // False when the element is outside a canvas or its matrix cannot be inverted.
  bool ScreenToLocalPoint(glm::vec2 screen, glm::vec2& local);

private:
  friend class Canvas;
  friend class LayoutGroup;
  friend class UISystem;
  // Rectangle of the parent element in the parent's local space.
  UIRect ParentRect();
  // Size and pivot place for a given parent rectangle (no recursion).
  glm::vec2 SizeIn(const UIRect& parentRect) const;
  glm::vec2 PivotPlaceIn(const UIRect& parentRect) const;
  // Parent's local space to canvas space; `parentRect` receives the parent's rectangle.
  glm::mat4 ParentToCanvas(UIRect& parentRect);
  // Picks up a direct move of the Transform, then writes the pivot place into it.
  glm::mat4 PlaceAndMatrix(const UIRect& parentRect);
  void AbsorbTransformMove(const UIRect& parentRect);

  glm::vec2 _anchorMin{0.5f};
  glm::vec2 _anchorMax{0.5f};
  glm::vec2 _pivot{0.5f};
  glm::vec2 _anchoredPosition{0.f};
  glm::vec2 _sizeDelta{100.f, 100.f};
  glm::vec2 _displayScale{1.f};
  glm::vec2 _written{0.f};  // the local x, y the layout last wrote
  bool _hasWritten = false;
  Canvas* _canvasSelf = nullptr;  // set by a Canvas on the same object
};

}  // namespace mf
