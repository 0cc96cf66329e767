#pragma once
#include <cstdint>

namespace mf {

class Canvas;
class Component;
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

  // What the UI needs to know of a component's class. Worked out once per class and
  // remembered: the layout and hit tests ask it for every component every frame.
  struct Kind {
    enum class Role : uint8_t { Other, Rect, Layout, Element, Layer, Group };
    Role Is = Role::Other;
    bool Graphic = false;         // derives from Graphic
    bool PointerHandler = false;  // implements PointerHandler
  };
  // Remembered on the component itself after the first question.
  static const Kind& KindOf(const Component& c);

private:
  static const Kind& KindOfClass(const Component& c);
};

}  // namespace mf
