#pragma once

namespace mf {

class Canvas;
class GameObject;
class LayoutElement;
class LayoutGroup;
class RectTransform;

// The layout-related components of one object, found in a single pass. The layout pass
// visits every element several times a frame, and one pass of exact type checks costs far
// less than a dynamic_cast per component and kind.
struct UIComponents {
  RectTransform* Rect = nullptr;
  LayoutGroup* Layout = nullptr;     // enabled only
  LayoutElement* Element = nullptr;  // enabled only
  Canvas* Layer = nullptr;           // enabled only
  bool HasGroups = false;            // any CanvasGroup, enabled or not

  static UIComponents Of(const GameObject& go);
};

}  // namespace mf
