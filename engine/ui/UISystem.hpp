#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ObjectRef.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/UITypes.hpp"

union SDL_Event;

namespace mf {

class Canvas;
class Component;
class GameObject;
class InputField;
class RectTransform;
struct UIComponents;

// The UI of the running program: its canvases, the layout pass, hit tests, the pointer's
// events and keyboard focus. Works the same with and without a window: nothing here
// draws (UIRenderer does), so headless runs press buttons through the very same path.
class UISystem {
public:
  static UISystem& Get();

  // [SECTION] Screen
  // Size of the screen in pixels (the drawable, or the virtual screen when headless).
  void SetScreenSize(glm::ivec2 pixels);
  glm::ivec2 ScreenSize() const { return _screen; }
  static constexpr glm::ivec2 DefaultScreen{540, 960};

  // [SECTION] Canvases
  uint64_t AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Enabled canvases from the bottom layer to the top one. The list is rebuilt by the next
  // call: copy it to keep it across one.
  const std::vector<Canvas*>& Canvases() const;

  // [SECTION] Layout
  // One element of a canvas, in drawing order, as the layout pass left it.
  struct Element {
    RectTransform* Rect = nullptr;
    glm::mat4 ToCanvas{1.f};
    UIRect Local;
    CanvasGroup::Effect Groups;
  };
  // Runs the layout groups of every canvas and places every element.
  void UpdateLayout();
  // The same for one element and everything under it, at once.
  void LayoutSubtree(RectTransform& root);
  // Lays out a canvas and lists its active elements in drawing order.
  void CollectElements(Canvas& canvas, std::vector<Element>& out);

  // [SECTION] Hit tests
  // The topmost raycast target under a screen point, or null: canvases from the top,
  // elements from the last drawn. Elements under a group that does not block raycasts
  // are skipped.
  GameObject* Raycast(glm::vec2 screen);
  bool IsPointerOverUI(glm::vec2 screen) { return Raycast(screen) != nullptr; }

  // [SECTION] Pointer
  struct PointerFrame {
    glm::vec2 Position{0.f};  // screen pixels, origin top-left
    bool Down = false;        // went down this frame
    bool Up = false;          // went up this frame
    bool Held = false;
  };
  // Sends the frame's enter, exit, down, drag, up and click events. True when the pointer
  // went down this frame over the UI: the caller hides that press from the world.
  bool ProcessPointer(const PointerFrame& frame);
  // The current press began over the UI.
  bool PressStartedOnUI() const { return _pressOnUI; }
  GameObject* PressedObject() const { return _pressed.Get(); }
  // Ends the current press without a click (another layer took the pointer).
  void CancelPress();

  // [SECTION] Keyboard
  InputField* Focused() const;
  void SetFocus(InputField* field);
  // Text and editing keys for the focused input field; true when it used the event.
  bool HandleEvent(const SDL_Event& event);

  // Forgets canvases, pointer state and focus and restores the default screen (tests).
  void Reset();

private:
  UISystem() = default;
  struct Layer {
    ObjectRef<Canvas> Target;
    uint64_t Sequence = 0;
  };
  void Walk(GameObject& go, const UIComponents& parts, const glm::mat4& parentToCanvas, const UIRect& parentRect,
            const CanvasGroup::Effect& parentGroups, std::vector<Element>* out);
  GameObject* HitIn(const std::vector<Element>& elements, glm::vec2 canvasPoint);
  GameObject* LayoutAndRaycast(glm::vec2 screen);
  using Handlers = std::vector<ObjectRef<Component>>;
  static Handlers HandlersOn(GameObject& go);
  template <class Fn>
  static void Send(const ObjectRef<GameObject>& target, Fn&& fn);

  glm::ivec2 _screen = DefaultScreen;
  std::vector<Layer> _layers;
  mutable std::vector<const Layer*> _live;  // scratch of Canvases()
  mutable std::vector<Canvas*> _canvases;
  uint64_t _sequence = 0;

  std::vector<ObjectRef<GameObject>> _hovered;  // handler objects under the pointer
  ObjectRef<GameObject> _pressed;
  glm::vec2 _pressPosition{0.f};
  glm::vec2 _lastPosition{0.f};
  bool _pressOnUI = false;
  bool _dragging = false;
  bool _hadPointerFrame = false;  // the first frame always looks, to learn the hover state
  ObjectRef<Component> _focus;
};

}  // namespace mf
